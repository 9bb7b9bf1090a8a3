// The native side of the browser test: a server on the loopback and a player at it who hosts
// a practice game and plays crosses along the top row (the other may drop and come back). Prints
// "ROOM <ws address> <code>", then every line the server sends it; ends after the match, or after
// 60 s.
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include "net/client.h"
#include "net/protocol.h"
#include "server/server.h"

int main() {
  server::ServerOptions options;
  options.Log = [](const std::string&) {};
  const auto running = server::StartServer(options);
  net::Client client;
  client.Connect("127.0.0.1", running->Port());
  int moves = 0, crosses = 0;
  // A move sent while the other was away is dropped by the server: sent again when it is back.
  std::optional<net::ClientMessage> pending;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < until) {
    for (const net::ClientEvent& event : client.Poll()) {
      if (event.Type == net::ClientEvent::Kind::Connected) {
        net::ClientMessage host;
        host.Kind = net::ClientKind::Host;
        host.Settings.GameType = 2;
        host.Settings.PointLimit = 1;
        host.Settings.Names = {"Aino", "Ville"};
        client.Send(host);
        continue;
      }
      if (event.Type != net::ClientEvent::Kind::Received) {
        std::printf("END %s\n", event.Reason.c_str());
        return 0;
      }
      const net::ServerMessage& m = event.Message;
      if (m.Kind == net::ServerKind::Room)
        std::printf("ROOM ws://127.0.0.1:%u %s\n", running->Port(), m.Code.c_str());
      else
        std::printf("%s\n", net::FormatServerMessage(m).c_str());
      std::fflush(stdout);
      if (m.Kind == net::ServerKind::Moved && m.Seat == 1) pending.reset();
      if (m.Kind == net::ServerKind::Back && pending) client.Send(*pending);
      const bool ownTurn = (m.Kind == net::ServerKind::Start) ||
                           (m.Kind == net::ServerKind::Moved && ++moves % 2 == 0);
      if (ownTurn && crosses < 5) {
        net::ClientMessage move;
        move.Kind = net::ClientKind::Move;
        move.Col = crosses++;
        move.Row = 0;
        pending = move;
        client.Send(move);
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::printf("END timeout\n");
  return 1;
}
