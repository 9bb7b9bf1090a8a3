// The game's connection to the online server natively: net::Client on its own thread, and
// the server itself started inside the game for --host.
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <thread>

#include "game/online_link.h"
#include "game/remote_player.h"
#include "launch/online_options.h"
#include "net/client.h"
#include "net/protocol.h"
#include "server/server.h"

namespace {

// How long a clean close may take before the connection is simply dropped.
constexpr auto CloseTime = std::chrono::seconds(1);
// Where the server inside the game listens unless KIVIRIVI_LISTEN says otherwise (the tests
// keep it on the loopback).
constexpr const char* AnyAddress = "0.0.0.0";
constexpr const char* ListenVariable = "KIVIRIVI_LISTEN";

struct NativeLinkRecord {
  std::unique_ptr<net::Client> Client;
  bool Ended = false;
  std::unique_ptr<server::RunningServer> Server;
  std::string ListenAddress;
} Native;

void Open(const std::string& host, uint16_t port, bool secure) {
  Native.Client = std::make_unique<net::Client>();
  Native.Ended = secure;  // the native game speaks ws:// only
  if (!secure) Native.Client->Connect(host, port);
}

void Send(const std::string& line) {
  if (Native.Client && !Native.Ended) Native.Client->SendText(line);
}

bool Poll(std::vector<std::string>& lines, std::string& reason) {
  if (!Native.Client || Native.Ended) {
    reason = "wss:// is for the page; the game connects with ws://";
    return !Native.Client;
  }
  for (const net::ClientEvent& event : Native.Client->Poll()) {
    switch (event.Type) {
      case net::ClientEvent::Kind::Connected: {
        net::ServerMessage hello;
        hello.Kind = net::ServerKind::Hello;
        lines.push_back(net::FormatServerMessage(hello));
        break;
      }
      case net::ClientEvent::Kind::Received:
        lines.push_back(net::FormatServerMessage(event.Message));
        break;
      case net::ClientEvent::Kind::Closed:
      case net::ClientEvent::Kind::Failed:
        Native.Ended = true;
        reason = event.Reason;
        return false;
    }
  }
  return true;
}

void Close() {
  if (Native.Client && !Native.Ended) {
    Native.Client->Close();
    const auto until = std::chrono::steady_clock::now() + CloseTime;
    std::vector<std::string> lines;
    std::string reason;
    while (Poll(lines, reason) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  Native.Client.reset();
  Native.Ended = true;
  if (Native.Server) Native.Server->Stop();
}

uint16_t StartServer() {
  OnlineRequest listen;
  listen.Server = AnyAddress;
  listen.Port = DefaultOnlinePort;
  std::string wanted = std::getenv(ListenVariable) ? std::getenv(ListenVariable) : "";
  // Port 0 asks for any free port.
  const bool anyPort = wanted.size() > 2 && wanted.compare(wanted.size() - 2, 2, ":0") == 0;
  if (anyPort) wanted.resize(wanted.size() - 2);
  if (!wanted.empty() && !ReadServerAddress(wanted, listen)) return 0;
  if (anyPort) listen.Port = 0;
  server::ServerOptions options;
  options.Address = Native.ListenAddress = listen.Server;
  options.Log = [](const std::string&) {};
  // The default port when it is free, else any.
  for (const uint16_t port : {listen.Port, uint16_t{0}}) {
    options.Port = port;
    try {
      Native.Server = server::StartServer(options);
      return Native.Server->Port();
    } catch (const std::runtime_error&) {
    }
  }
  return 0;
}

// The interfaces that are up, IPv4 first, without the loopback and link-local ones.
std::vector<std::string> HostAddresses() {
  if (Native.ListenAddress != AnyAddress) return {Native.ListenAddress};
  std::vector<std::string> v4, v6;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr || !(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK))
      continue;
    char text[INET6_ADDRSTRLEN] = {};
    if (entry->ifa_addr->sa_family == AF_INET) {
      const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
      if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) v4.emplace_back(text);
    } else if (entry->ifa_addr->sa_family == AF_INET6) {
      const auto* in = reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr);
      if (!IN6_IS_ADDR_LINKLOCAL(&in->sin6_addr) &&
          inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text))
        v6.emplace_back(text);
    }
  }
  freeifaddrs(list);
  v4.insert(v4.end(), v6.begin(), v6.end());
  return v4;
}

const OnlineLink NativeLink = {Open, Send, Poll, Close, StartServer, HostAddresses};

}  // namespace

const OnlineLink& MachineOnlineLink() { return NativeLink; }
