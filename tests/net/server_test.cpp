#include "server/server.h"

#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/net/test_player.h"

namespace {

using namespace std::chrono_literals;
using testing_net::TestPlayer;

// A tournament of two wins at one point a game; Aino hosts, Ben joins.
const std::string Tournament = "3 1 2 1 0 1 1 41696e6f 42656e";
const std::string EndlessPointGame = "1 0 1 2 39 2 3 41696e6f -";

struct Match {
  std::unique_ptr<TestPlayer> Host, Guest;
  std::string Code;
  TestPlayer& Seat(int seat) { return seat == 1 ? *Host : *Guest; }
  // Both seats see the move.
  void Move(int seat, int col, int row) {
    Seat(seat).Move(seat, col, row);
    Seat(3 - seat).Expect("MOVED " + std::to_string(seat) + " " + std::to_string(col) + " " +
                          std::to_string(row));
  }
  // A key from `seat` with its own step, which both see.
  void Key(int seat, int byte) {
    Seat(seat).Send("KEY " + std::to_string(Seat(seat).Step()) + " " + std::to_string(byte));
    for (TestPlayer* player : {Host.get(), Guest.get()})
      player->Expect("KEY " + std::to_string(seat) + " " + std::to_string(byte));
  }
};

class ServerTest : public ::testing::Test {
 protected:
  void Start(std::chrono::milliseconds awayTime = 60s) {
    server::ServerOptions options;
    options.AwayTime = awayTime;
    options.Log = [this](const std::string& line) {
      std::lock_guard<std::mutex> lock(logMutex_);
      log_.push_back(line);
    };
    server_ = server::StartServer(options);
    port_ = server_->Port();
  }
  void SetUp() override { Start(); }

  Match OpenMatch(const std::string& settings) {
    Match match;
    match.Host = std::make_unique<TestPlayer>(port_);
    match.Code = match.Host->HostRoom(settings);
    match.Guest = std::make_unique<TestPlayer>(port_);
    match.Guest->Send("JOIN 1 " + match.Code);
    match.Host->Expect("START 1 " + settings);
    match.Guest->Expect("START 2 " + settings);
    return match;
  }

  std::vector<std::string> Log() {
    std::lock_guard<std::mutex> lock(logMutex_);
    return log_;
  }
  bool Logged(const std::string& text) {
    for (const std::string& line : Log())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  std::mutex logMutex_;
  std::vector<std::string> log_;
  // Last, so that it stops before the log it writes to goes.
  std::unique_ptr<server::RunningServer> server_;
  uint16_t port_ = 0;
};

// `winner` makes a five along row 0 or row 2; the other seat plays where no five can grow.
void PlayGameWonBy(Match& match, int winner) {
  const int crossRow = winner == 1 ? 0 : 4, noughtRow = winner == 2 ? 2 : 6;
  for (int k = 0; k < 5; ++k) {
    match.Move(1, winner == 1 ? k : 2 * k, crossRow);
    if (winner == 1 && k == 4) break;
    match.Move(2, winner == 2 ? k : 2 * k, noughtRow);
  }
}

TEST_F(ServerTest, TwoClientsPlayAWholeTournament) {
  Match match = OpenMatch(Tournament);
  PlayGameWonBy(match, 1);
  // Nobody moves while the result is shown (PONG: the move was read before it).
  match.Host->Send("MOVE 20 20");
  match.Host->Send("PING");
  match.Host->Expect("PONG");
  match.Key(2, ' ');
  PlayGameWonBy(match, 2);
  match.Key(1, 13);
  PlayGameWonBy(match, 1);
  match.Key(1, ' ');
  for (TestPlayer* player : {match.Host.get(), match.Guest.get()}) {
    player->Expect("OVER");
    EXPECT_EQ(player->WaitForEnd().Type, net::ClientEvent::Kind::Closed);
  }
  EXPECT_TRUE(Logged("game won by seat 1 (wins 1-0)"));
  EXPECT_TRUE(Logged("game won by seat 2 (wins 1-1)"));
  EXPECT_TRUE(Logged("game won by seat 1 (wins 2-1)"));
  EXPECT_TRUE(Logged("closed, match over"));
  for (const std::string& line : Log()) EXPECT_EQ(line.find(match.Code), std::string::npos) << line;
}

// Both players end the same result wait: the second key is stale and does nothing.
TEST_F(ServerTest, TwoKeysForOneWaitEndItOnce) {
  Match match = OpenMatch(Tournament);
  PlayGameWonBy(match, 1);
  const int step = match.Host->Step();
  match.Host->Send("KEY " + std::to_string(step) + " 27");
  match.Guest->Send("KEY " + std::to_string(step) + " 27");
  for (TestPlayer* player : {match.Host.get(), match.Guest.get()}) {
    const net::ServerMessage key = player->Next();
    EXPECT_EQ(key.Kind, net::ServerKind::Key);
  }
  // The next game is in play, not in a quit question: a cross can be placed.
  match.Move(1, 10, 10);
}

// A frame of the server's socket layer, for what the client library never sends.
struct RawSocket {
  boost::asio::io_context Io;
  boost::beast::websocket::stream<boost::asio::ip::tcp::socket> Ws{Io};
  boost::beast::flat_buffer Buffer;
  explicit RawSocket(uint16_t port, const char* path = "/kivirivi") {
    Ws.next_layer().connect({boost::asio::ip::make_address("127.0.0.1"), port});
    Ws.handshake("127.0.0.1", path);
  }
  std::string Read() {
    Buffer.consume(Buffer.size());
    Ws.read(Buffer);
    return boost::beast::buffers_to_string(Buffer.data());
  }
};

struct HostileCase {
  const char* Name;
  int Seat;          // 0: a fresh connection; 1 or 2: that seat of a game in progress
  std::string Text;  // "{code}" stands for the other match's room code
  const char* Error;
};

TEST_F(ServerTest, HostileMessagesAreRefusedAndEveryOtherMatchGoesOn) {
  Match other = OpenMatch(Tournament);
  other.Move(1, 3, 3);
  const HostileCase cases[] = {
      {"oversized", 0, "PING " + std::string(600, 'x'), "too-large"},
      {"malformed", 0, "MOVE 1", "malformed"},
      {"a move before any room", 0, "MOVE 1 1", "malformed"},
      {"another version", 0, "HOST 2 1 0 1 1 0 1 1 - -", "version 1"},
      {"a code of no room", 0, "JOIN 1 0000-0000-0000-1", "no-room"},
      {"a full room", 0, "JOIN 1 {code}", "room-full"},
      {"out of turn", 1, "MOVE 9 9", "not-your-turn"},
      {"a taken cell", 2, "MOVE 0 6", "cell-taken"},
      {"a spent cell", 2, "MOVE 2 0", "cell-taken"},
      {"a step not yet reached", 2, "KEY 99 27", "malformed"},
      {"a second room", 1, "HOST 1 " + Tournament, "malformed"},
  };
  for (const HostileCase& test : cases) {
    SCOPED_TRACE(test.Name);
    std::string text = test.Text;
    if (const auto at = text.find("{code}"); at != std::string::npos)
      text.replace(at, 6, other.Code);
    Match own;
    TestPlayer* attacker = nullptr;
    std::unique_ptr<TestPlayer> fresh;
    if (test.Seat == 0) {
      fresh = std::make_unique<TestPlayer>(port_);
      attacker = fresh.get();
    } else {
      // Crosses have scored along row 0 (spent), noughts stand on row 6; noughts to move.
      own = OpenMatch(EndlessPointGame);
      PlayGameWonBy(own, 1);
      own.Move(2, 10, 10);
      own.Move(1, 12, 12);
      attacker = &own.Seat(test.Seat);
    }
    attacker->Send(text);
    std::deque<std::string> lines;
    const net::ClientEvent end = attacker->WaitForEnd(&lines);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), std::string("ERROR ") + test.Error);
    EXPECT_EQ(end.Type, net::ClientEvent::Kind::Closed);
    EXPECT_EQ(end.Reason, std::string(test.Error).substr(0, std::string(test.Error).find(' ')));
    // The offender's own match waits for it, as for any dropped player.
    if (test.Seat != 0) own.Seat(3 - test.Seat).Expect("AWAY " + std::to_string(test.Seat));
  }
  {
    SCOPED_TRACE("binary");
    RawSocket raw(port_);
    EXPECT_EQ(raw.Read(), "HELLO 1");
    raw.Ws.binary(true);
    raw.Ws.write(boost::asio::buffer(std::string("PING")));
    EXPECT_EQ(raw.Read(), "ERROR malformed");
    boost::system::error_code error;
    raw.Ws.read(raw.Buffer, error);
    EXPECT_EQ(error, boost::beast::websocket::error::closed);
    EXPECT_EQ(raw.Ws.reason().code, boost::beast::websocket::close_code::policy_error);
  }
  {
    SCOPED_TRACE("flooding");
    const auto start = std::chrono::steady_clock::now();
    TestPlayer flooder(port_);
    for (int i = 0; i < 1000; ++i) flooder.Send("PING");
    std::deque<std::string> lines;
    flooder.WaitForEnd(&lines);
    // The burst of 100, and the 20 a second that came back while the flood ran (on a loaded
    // machine that can be a while).
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "ERROR rate");
    EXPECT_LE(lines.size(), 101u + static_cast<std::size_t>(took.count() * 20 + 1));
  }
  // Nothing reached the other match; it goes on.
  other.Move(2, 4, 4);
  other.Move(1, 5, 5);
}

TEST_F(ServerTest, AnotherPathIsNotAGameServer) {
  boost::asio::io_context io;
  boost::beast::websocket::stream<boost::asio::ip::tcp::socket> ws{io};
  ws.next_layer().connect({boost::asio::ip::make_address("127.0.0.1"), port_});
  boost::beast::websocket::response_type response;
  boost::system::error_code error;
  ws.handshake(response, "127.0.0.1", "/", error);
  EXPECT_EQ(error, boost::beast::websocket::error::upgrade_declined);
}

TEST_F(ServerTest, ADroppedPlayerRejoinsAndTheGameGoesOnWhereItWas) {
  Match match = OpenMatch(EndlessPointGame);
  match.Move(1, 0, 0);
  match.Move(2, 1, 1);
  match.Move(1, 2, 2);
  match.Guest->Vanish();
  match.Host->Expect("AWAY 2");
  // The match waits: a move of the one still there is dropped.
  match.Host->Send("MOVE 7 7");
  match.Host->Send("PING");
  match.Host->Expect("PONG");
  match.Guest = std::make_unique<TestPlayer>(port_);
  match.Guest->Send("JOIN 1 " + match.Code + " 2");
  for (const std::string& line :
       {"START 2 " + EndlessPointGame, std::string("RESUME 0 0 0"), std::string("MOVED 1 0 0"),
        std::string("MOVED 2 1 1"), std::string("MOVED 1 2 2"), std::string("BACK 2")})
    match.Guest->Expect(line);
  match.Host->Expect("BACK 2");
  match.Move(2, 3, 3);
  // The rejoined client's step count is the room's: its Esc opens the quit question.
  match.Key(2, 27);
  match.Key(1, 'e');
  match.Move(1, 4, 4);
  EXPECT_TRUE(Logged("seat 2 away"));
  EXPECT_TRUE(Logged("seat 2 back"));
}

TEST_F(ServerTest, ARejoinAfterAGameReplaysOnlyTheCurrentGameWithTheWinsSoFar) {
  Match match = OpenMatch(Tournament);
  PlayGameWonBy(match, 1);
  match.Key(1, ' ');
  match.Move(1, 6, 6);
  const int step = match.Host->Step();
  match.Host->Vanish();
  match.Guest->Expect("AWAY 1");
  match.Host = std::make_unique<TestPlayer>(port_);
  match.Host->Send("JOIN 1 " + match.Code + " 1");
  match.Host->Expect("START 1 " + Tournament);
  match.Host->Expect("RESUME 1 0 " + std::to_string(step - 1));
  match.Host->Expect("MOVED 1 6 6");
  match.Host->Expect("BACK 1");
  match.Guest->Expect("BACK 1");
  EXPECT_EQ(match.Host->Step(), step);
}

TEST_F(ServerTest, ASeatAwayTooLongEndsTheMatchForTheOther) {
  server_.reset();
  Start(200ms);
  Match match = OpenMatch(Tournament);
  match.Guest->Vanish();
  match.Host->Expect("AWAY 2");
  match.Host->Expect("QUIT 0");
  EXPECT_EQ(match.Host->WaitForEnd().Type, net::ClientEvent::Kind::Closed);
  EXPECT_TRUE(Logged("seat 2 away too long"));
}

TEST_F(ServerTest, AServerStoppedMidMatchEndsItOnBothSides) {
  Match match = OpenMatch(Tournament);
  match.Move(1, 0, 0);
  server_->Stop();
  for (TestPlayer* player : {match.Host.get(), match.Guest.get()}) {
    player->Expect("QUIT 0");
    const net::ClientEvent end = player->WaitForEnd();
    EXPECT_EQ(end.Type, net::ClientEvent::Kind::Closed);
    EXPECT_EQ(end.Reason, "server stopping");
  }
  net::Client late;
  late.Connect("127.0.0.1", port_);
  std::vector<net::ClientEvent> events;
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (events.empty() && std::chrono::steady_clock::now() < deadline) {
    events = late.Poll();
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Type, net::ClientEvent::Kind::Failed);
}

TEST_F(ServerTest, LeavingEndsTheMatchForBoth) {
  Match match = OpenMatch(Tournament);
  match.Guest->Send("QUIT");
  for (TestPlayer* player : {match.Host.get(), match.Guest.get()}) {
    player->Expect("QUIT 2");
    EXPECT_EQ(player->WaitForEnd().Type, net::ClientEvent::Kind::Closed);
  }
}

}  // namespace
