// The game on the scripted machine plays a friend online: a scripted player at the other
// end (a net::Client) and a real server on the loopback between them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "game/main_loop.h"
#include "game/online_link.h"
#include "game/remote_player.h"
#include "game/startup.h"
#include "launch/online_options.h"
#include "match/match_state.h"
#include "net/client.h"
#include "net/protocol.h"
#include "platform/platform.h"
#include "platform/posix/program_end.h"
#include "platform/scripted/scripted.h"
#include "server/server.h"
#include "tests/game/game_files.h"

namespace {

using Cell = std::pair<int, int>;  // play-area column and row
using net::ServerKind;

constexpr auto NetworkBound = std::chrono::seconds(20);
// Virtual time runs far ahead of the network: each retrace gives the loopback a moment.
constexpr auto NetworkMoment = std::chrono::microseconds(50);

// The player at the other machine: the host of a practice game (crosses), or the joiner of
// one (noughts), playing its planned cells.
struct Peer {
  net::Client Client;
  std::string Code;
  bool Started = false;
  std::vector<Cell> Plan;
  std::size_t Next = 0;
  bool Asked = false;
  bool OtherAway = false;
  int Moves = 0;  // MOVED lines of the game so far
  std::vector<net::ServerMessage> Got;
  std::string EndReason;
  uint32_t Step = 0;  // MOVED and KEY lines so far
  // What the peer does besides its moves, on each message.
  std::function<void(Peer&, const net::ServerMessage&)> React;

  int Seat = 1;
  int GameType = 2;        // a practice game; 3: a tournament of two wins, a point a game
  bool Replaying = false;  // a rejoin's replay, until the server says it is back

  Peer(uint16_t port, std::vector<Cell> plan) : Plan(std::move(plan)) {
    Client.Connect("127.0.0.1", port);
  }
  // Seat 1 here is the host coming back: it plays on only after the replay.
  Peer(const OnlineRequest& invitation, std::vector<Cell> plan, int seat = 2)
      : Code(invitation.Code), Plan(std::move(plan)), Seat(seat), Replaying(seat == 1) {
    Client.Connect(invitation.Server, invitation.Port);
  }

  std::vector<net::ServerMessage> OfKind(ServerKind kind) const {
    std::vector<net::ServerMessage> found;
    for (const auto& m : Got)
      if (m.Kind == kind) found.push_back(m);
    return found;
  }

  void Host() {
    net::ClientMessage host;
    host.Kind = net::ClientKind::Host;
    host.Settings.GameType = GameType;
    host.Settings.PointLimit = 1;
    host.Settings.WinsNeeded = GameType == 3 ? 2 : 1;
    host.Settings.BackgroundIndex = 2;
    host.Settings.GridColour = 39;
    host.Settings.GridColourChoice = 3;
    host.Settings.Names = {"Aino", "Ville"};
    Client.Send(host);
  }

  void SendKey(uint8_t byte) {
    net::ClientMessage key;
    key.Kind = net::ClientKind::Key;
    key.Step = Step;
    key.Byte = byte;
    Client.Send(key);
  }

  void Join() {
    net::ClientMessage join;
    join.Kind = net::ClientKind::Join;
    join.Code = Code;
    join.Seat = Seat;
    Client.Send(join);
  }

  void Poll() {
    for (const net::ClientEvent& event : Client.Poll()) {
      if (event.Type == net::ClientEvent::Kind::Connected) Code.empty() ? Host() : Join();
      if (event.Type == net::ClientEvent::Kind::Closed ||
          event.Type == net::ClientEvent::Kind::Failed)
        EndReason = event.Reason.empty() ? "ended" : event.Reason;
      if (event.Type != net::ClientEvent::Kind::Received) continue;
      const net::ServerMessage& m = event.Message;
      Got.push_back(m);
      if (m.Kind == ServerKind::Room) Code = m.Code;
      if (m.Kind == ServerKind::Start) Started = true;
      if (m.Kind == ServerKind::Resume) Replaying = true;
      if (m.Kind == ServerKind::Back && m.Seat == Seat) Replaying = false;
      if (m.Kind == ServerKind::Moved && m.Seat == Seat && Replaying) ++Next;
      if (m.Kind == ServerKind::Away) OtherAway = true;
      // A move that met an open question, or the other's drop, was dropped: again once the
      // question is closed or the other is back (an accepted move's echo comes first).
      const bool reopened = (m.Kind == ServerKind::Key && (m.Byte == 'e' || m.Byte == 'E')) ||
                            (m.Kind == ServerKind::Back && m.Seat != Seat);
      if (reopened && Asked) {
        --Next;
        Asked = false;
      }
      if (m.Kind == ServerKind::Back) OtherAway = false;
      if (m.Kind == ServerKind::Moved || m.Kind == ServerKind::Key) ++Step;
      // In a tournament the key that ends a game's result starts the next game.
      if (m.Kind == ServerKind::Key && m.Byte == 'x') Moves = 0, Next = 0;
      if (React) React(*this, m);
      if (m.Kind == ServerKind::Moved) {
        ++Moves;
        if (m.Seat == Seat) Asked = false;
      }
    }
    const bool ownTurn = (Moves % 2 == 0) == (Seat == 1);
    if (Started && !Replaying && !OtherAway && !Asked && ownTurn && Next < Plan.size()) {
      net::ClientMessage move;
      move.Kind = net::ClientKind::Move;
      move.Col = Plan[Next].first;
      move.Row = Plan[Next].second;
      ++Next;
      Asked = true;
      Client.Send(move);
    }
  }
};

int PixelX(int col) { return 6 * (FirstPlayColumn + col) + 5; }
int PixelY(int row) { return 6 * (FirstPlayRow + row) + 3; }

CellState At(Cell cell) {
  return MatchState.Board[FirstPlayColumn + cell.first][FirstPlayRow + cell.second];
}

// The player at this machine: noughts on its own cells with the mouse and Enter, a key to
// end the result; it records where the frame was during each of the other's turns.
struct Person {
  explicit Person(std::vector<Cell> plan, bool crosses = false)
      : Plan(std::move(plan)), Crosses(crosses) {}
  std::vector<Cell> Plan;
  bool Crosses;
  std::size_t Next = 0;
  bool SeenCrossTurn = false;  // StartGame has run: crosses begin
  bool InPeerTurn = false;
  int WaitedFrames = 0;  // since Enter, for a key that went nowhere
  bool ResultKeyPressed = false;
  std::vector<std::vector<Cell>> Glides;
  std::vector<std::string> Messages;
  uint8_t Answer = 0;        // the key for an open quit question, once
  std::size_t EscAfter = 0;  // Esc in its own turn once this many marks are down, once
  bool Paused = false;

  void operator()() {
    if (!PlaysOnline() || Paused) return;
    if (Next > 0 && At(Plan[0]) == Empty) {  // the next game of the match
      Next = 0;
      ResultKeyPressed = false;
      InPeerTurn = false;
    }
    if (MatchState.Message.Utf8() != (Messages.empty() ? "" : Messages.back()))
      Messages.push_back(MatchState.Message.Utf8());
    if (Answer && MatchState.Message.Utf8() == "Lopetetaanko (K/E?)") {
      scripted::PressKey(Answer);
      Answer = 0;
      return;
    }
    if (SeenCrossTurn && GameOver()) {
      if (!ResultKeyPressed) scripted::PressKey('x');
      ResultKeyPressed = true;
      return;
    }
    if (MatchState.CrossToMove) SeenCrossTurn = true;
    if (MatchState.CrossToMove != Crosses) {
      if (!InPeerTurn) Glides.emplace_back();
      InPeerTurn = true;
      Glides.back().emplace_back(MatchState.CursorCol - FirstPlayColumn,
                                 MatchState.CursorRow - FirstPlayRow);
      return;
    }
    if (InPeerTurn) WaitedFrames = 0;
    InPeerTurn = false;
    if (!SeenCrossTurn || Next >= Plan.size()) return;
    if (At(Plan[Next]) == (Crosses ? Cross : Nought)) ++Next;
    if (EscAfter && Next == EscAfter) {
      scripted::PressKey(27);
      EscAfter = 0;
      return;
    }
    if (Next >= Plan.size() || WaitedFrames++ % 500 != 0) return;
    scripted::SetMouse(PixelX(Plan[Next].first), PixelY(Plan[Next].second));
    scripted::PressKey(13);
  }
};

class OnlineMatchTest : public ::testing::Test {
 protected:
  OnlineMatchTest() {
    scripted::Reset();
    Directory.WriteStandardSet("2");
    server::ServerOptions options;
    options.Log = [](const std::string&) {};
    Server = server::StartServer(options);
  }

  // Waits in real time for the peer's room, within a bound.
  void WaitForRoom(Peer& peer) {
    const auto until = std::chrono::steady_clock::now() + NetworkBound;
    while (peer.Code.empty() && std::chrono::steady_clock::now() < until) {
      peer.Poll();
      std::this_thread::sleep_for(NetworkMoment);
    }
    ASSERT_FALSE(peer.Code.empty()) << peer.EndReason;
  }

  // The game joins the peer's room as it would from --join CODE@127.0.0.1:PORT.
  int RunJoiner(Peer& peer, Person& person, const std::function<void()>& extra = {}) {
    scripted::Reset();
    OnlineRequest request;
    request.Role = OnlineRole::Join;
    request.Code = peer.Code;
    request.Server = "127.0.0.1";
    request.Port = Server->Port();
    RequestOnlinePlay(request, MachineOnlineLink());
    scripted::OnEveryFrame([&](uint64_t) {
      peer.Poll();
      person();
      if (extra) extra();
      std::this_thread::sleep_for(NetworkMoment);
    });
    scripted::PressKey(' ');  // the start-up report's key
    // Hundreds of times what a match takes (each retrace gives the loopback 50 us), so that
    // a match that stalls fails within seconds.
    scripted::SetFrameLimit(200000);
    return scripted::RunProgram(Startup);
  }

  WorkingDirectory Directory;
  std::unique_ptr<server::RunningServer> Server;
};

const std::vector<Cell> PeerCrosses = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
const std::string StayReplies[] = {"Peliä ei lopetettu.", "Hyvä! Jatkakaa.",
                                   "Pelistä ei poistuttu."};
const std::vector<Cell> PersonNoughts = {{5, 9}, {20, 20}, {30, 3}, {12, 14}};

TEST_F(OnlineMatchTest, AJoinerPlaysTheHostsPracticeGameToItsResultAndLeaves) {
  Peer peer(Server->Port(), PeerCrosses);
  WaitForRoom(peer);
  Person person(PersonNoughts);
  EXPECT_EQ(RunJoiner(peer, person), 0);

  // The host's menu made the match; the joiner's own marks went through the server.
  EXPECT_EQ(MatchState.GameType, 2);
  EXPECT_EQ(MatchState.BackgroundIndex, 2);
  EXPECT_EQ(MatchState.GridColour, 39);
  EXPECT_EQ(MatchState.PlayerName[2].Utf8(), "Ville");
  for (const Cell& cell : PeerCrosses) EXPECT_EQ(At(cell), Spent);
  for (const Cell& cell : PersonNoughts) EXPECT_EQ(At(cell), Nought);
  std::vector<Cell> noughtsAtPeer;
  for (const auto& m : peer.OfKind(ServerKind::Moved))
    if (m.Seat == 2) noughtsAtPeer.emplace_back(m.Col, m.Row);
  EXPECT_EQ(noughtsAtPeer, PersonNoughts);
  EXPECT_NE(std::find(person.Messages.begin(), person.Messages.end(), "Aino voitti pelin."),
            person.Messages.end());
  EXPECT_EQ(MatchState.Wins[1], 1);

  // The person's key ended the result wait on both sides, and the match was over.
  const auto keys = peer.OfKind(ServerKind::Key);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].Seat, 2);
  EXPECT_EQ(keys[0].Byte, 'x');
  EXPECT_EQ(peer.OfKind(ServerKind::Over).size(), 1u);
  EXPECT_EQ(scripted::ScreenLines(), std::vector<std::string>{"Kiitos pelaamisesta!"});

  // Every cross after the first came as the frame gliding from the person's cell towards it,
  // a little closer each pass, until the mark was down.
  ASSERT_GE(person.Glides.size(), PeerCrosses.size());
  for (std::size_t move = 1; move < PeerCrosses.size(); ++move) {
    SCOPED_TRACE("cross " + std::to_string(move));
    const Cell target = PeerCrosses[move];
    const auto distance = [&](Cell c) {
      return std::max(std::abs(c.first - target.first), std::abs(c.second - target.second));
    };
    std::vector<Cell> steps;
    for (const Cell& cell : person.Glides[move])
      if (steps.empty() || steps.back() != cell) steps.push_back(cell);
    ASSERT_GE(steps.size(), 5u);
    for (std::size_t i = 1; i < steps.size(); ++i)
      EXPECT_LT(distance(steps[i]), distance(steps[i - 1]));
    EXPECT_LE(distance(steps.back()), 2);
  }
}

TEST_F(OnlineMatchTest, AJoinerThatDropsMidGameRejoinsAndTheMatchGoesOnWhereItWas) {
  Peer peer(Server->Port(), PeerCrosses);
  WaitForRoom(peer);
  Person before(PersonNoughts);
  // The connection ends without a goodbye once two noughts are down, as when the game is
  // killed; the seat is kept for it.
  const auto drop = [&] {
    if (At(PersonNoughts[1]) != Nought) return;
    ForgetProgramEndHooks();
    MachineOnlineLink().Close();
    EndProgram(99);
  };
  ASSERT_EQ(RunJoiner(peer, before, drop), 99);
  std::vector<std::pair<Cell, CellState>> marksBefore;
  for (int col = 0; col < 33; ++col)
    for (int row = 0; row < 24; ++row)
      if (At({col, row}) != Empty) marksBefore.push_back({{col, row}, At({col, row})});
  ASSERT_GE(marksBefore.size(), 4u);

  Person after(PersonNoughts);
  uint64_t firstFrameInPlay = 0, rebuiltFrame = 0;
  const auto watch = [&] {
    if (firstFrameInPlay == 0 && MatchState.CrossToMove && !MatchState.GridFull)
      firstFrameInPlay = scripted::Frame();
    bool all = true;
    for (const auto& [cell, mark] : marksBefore) all &= At(cell) == mark;
    if (all && rebuiltFrame == 0 && firstFrameInPlay) rebuiltFrame = scripted::Frame();
  };
  EXPECT_EQ(RunJoiner(peer, after, watch), 0);

  // The other side saw the drop and the return; the rejoined game had every mark again,
  // one a pass without the glide, and the match ran to its end.
  EXPECT_EQ(peer.OfKind(ServerKind::Away).size(), 1u);
  EXPECT_EQ(peer.OfKind(ServerKind::Back).size(), 1u);
  ASSERT_NE(rebuiltFrame, 0u);
  EXPECT_LE(rebuiltFrame - firstFrameInPlay, marksBefore.size() + 2);
  for (const Cell& cell : PeerCrosses) EXPECT_EQ(At(cell), Spent);
  for (const Cell& cell : PersonNoughts) EXPECT_EQ(At(cell), Nought);
  EXPECT_NE(std::find(after.Messages.begin(), after.Messages.end(), "Aino voitti pelin."),
            after.Messages.end());
  EXPECT_EQ(peer.OfKind(ServerKind::Over).size(), 1u);
}

TEST_F(OnlineMatchTest, AHostsMenuMakesTheMatchOnTheServerInsideTheGame) {
  setenv("KIVIRIVI_LISTEN", "127.0.0.1:0", 1);
  OnlineRequest host;
  host.Role = OnlineRole::Host;
  RequestOnlinePlay(host, MachineOnlineLink());
  Person person(PeerCrosses, true);
  std::unique_ptr<Peer> peer;
  std::string invitation;
  scripted::OnEveryFrame([&](uint64_t) {
    if (!peer && !OnlineInvitation().empty()) {
      invitation = OnlineInvitation();
      OnlineRequest address;
      if (ReadJoinAddress(invitation, address))
        peer = std::make_unique<Peer>(address, PersonNoughts);
    }
    if (peer) peer->Poll();
    person();
    std::this_thread::sleep_for(NetworkMoment);
  });
  scripted::PressKey(' ');
  scripted::PressExtended(59);  // F1: a match
  scripted::PressExtended(60);  // F2: a practice game
  EXPECT_EQ(scripted::RunProgram(Startup), 0);
  unsetenv("KIVIRIVI_LISTEN");

  ASSERT_TRUE(peer);
  EXPECT_EQ(invitation.substr(invitation.find('@')),
            "@127.0.0.1:" + invitation.substr(invitation.rfind(':') + 1));
  const auto starts = peer->OfKind(ServerKind::Start);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].Seat, 2);
  EXPECT_EQ(starts[0].Settings.GameType, 2);
  EXPECT_EQ(starts[0].Settings.PointLimit, 1);
  for (const Cell& cell : PeerCrosses) EXPECT_EQ(At(cell), Spent);
  for (const Cell& cell : PersonNoughts) EXPECT_EQ(At(cell), Nought);
  EXPECT_EQ(MatchState.Wins[1], 1);
  EXPECT_EQ(peer->OfKind(ServerKind::Over).size(), 1u);
}

TEST_F(OnlineMatchTest, AServerThatStopsMidGameEndsTheMatchWithAMessageAndCode4) {
  Peer peer(Server->Port(), PeerCrosses);
  WaitForRoom(peer);
  Person person(PersonNoughts);
  const auto stop = [&] {
    if (At(PersonNoughts[1]) == Nought && Server) Server.reset();
  };
  EXPECT_EQ(RunJoiner(peer, person, stop), OnlineLostExit);
  EXPECT_EQ(scripted::ScreenLines(), std::vector<std::string>{"Palvelin lopetti pelin"});
  EXPECT_NE(std::find(person.Messages.begin(), person.Messages.end(), "Palvelin lopetti pelin"),
            person.Messages.end());
}

// A server to be refused by: the lines it sends at once, then, if it says so, the end.
struct FakeServer {
  std::vector<std::string> Lines;
  bool Ends = false;
  std::string Reason = "refused";
};
FakeServer Fake;

const OnlineLink FakeLink = {
    [](const std::string&, uint16_t, bool) {},
    [](const std::string&) {},
    [](std::vector<std::string>& lines, std::string& reason) {
      lines.insert(lines.end(), Fake.Lines.begin(), Fake.Lines.end());
      Fake.Lines.clear();
      reason = Fake.Reason;
      return !Fake.Ends;
    },
    [] {},
    nullptr,
    nullptr,
};

TEST(OnlineRefusalTest, AJoinThatCannotBeginEndsWithItsReasonAndCode3) {
  struct Case {
    FakeServer Server;
    std::string Shown;
  };
  const Case cases[] = {
      {{{"HELLO 2"}}, "Versio ei sovi"},
      {{{"HELLO 1", "ERROR no-room"}}, "Huonetta ei löydy"},
      {{{"HELLO 1", "ERROR room-full"}}, "Huone on täynnä"},
      {{{}, true, "cannot connect to the server: Connection refused"}, "Palvelinta ei tavoiteta"},
      {{{"HELLO 1", "MOVED 9 99 99"}}, "Palvelin ei sovi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Shown);
    scripted::Reset();
    WorkingDirectory directory;
    directory.WriteStandardSet("2");
    Fake = c.Server;
    OnlineRequest join;
    join.Role = OnlineRole::Join;
    join.Code = "K7QD-2MXA-9PTF-R";
    join.Server = "127.0.0.1";
    RequestOnlinePlay(join, FakeLink);
    scripted::PressKey(' ');
    EXPECT_EQ(scripted::RunProgram(Startup), OnlineRefusedExit);
    EXPECT_EQ(scripted::ScreenLines(), std::vector<std::string>{c.Shown});
  }
}

TEST_F(OnlineMatchTest, EitherSideOpensTheQuitQuestionOnBothAndEitherAnswersIt) {
  Peer peer(Server->Port(), PeerCrosses);
  // Esc after the first nought; later "k" to the person's own question.
  peer.React = [](Peer& p, const net::ServerMessage& m) {
    if (m.Kind == ServerKind::Moved && m.Seat == 2 && p.Moves == 1) p.SendKey(27);
    if (m.Kind == ServerKind::Key && m.Seat == 2 && m.Byte == 27) p.SendKey('k');
  };
  WaitForRoom(peer);
  Person person(PersonNoughts);
  person.Answer = 'e';
  person.EscAfter = 2;
  EXPECT_EQ(RunJoiner(peer, person), 0);

  std::vector<std::pair<int, int>> keys;
  for (const auto& m : peer.OfKind(ServerKind::Key)) keys.emplace_back(m.Seat, m.Byte);
  const std::vector<std::pair<int, int>> expected = {{1, 27}, {2, 'e'}, {2, 27}, {1, 'k'}};
  EXPECT_EQ(keys, expected);
  const auto quits = peer.OfKind(ServerKind::Quit);
  ASSERT_EQ(quits.size(), 1u);
  EXPECT_EQ(quits[0].Seat, 1);
  // The question showed twice on this side, with a reply to "e" between, and the game
  // stopped there: two noughts, no result.
  const auto& shown = person.Messages;
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "Lopetetaanko (K/E?)"), 2);
  EXPECT_TRUE(std::find_first_of(shown.begin(), shown.end(), std::begin(StayReplies),
                                 std::end(StayReplies)) != shown.end());
  EXPECT_EQ(At(PersonNoughts[1]), Nought);
  EXPECT_EQ(At(PersonNoughts[2]), Empty);
  EXPECT_EQ(MatchState.Wins[1] + MatchState.Wins[2], 0);
}

TEST_F(OnlineMatchTest, WhenTheOtherDropsThisSideShowsItAndWaitsUntilItIsBack) {
  auto peer = std::make_unique<Peer>(Server->Port(), PeerCrosses);
  WaitForRoom(*peer);
  const std::string code = peer->Code;
  Person person(PersonNoughts);
  // The host's connection goes after the second nought; a while later it joins its seat
  // again, and its crosses go on from the replay.
  uint64_t droppedAt = 0, returnedAt = 0;
  bool pressedWhileAway = false;
  const auto dropAndReturn = [&] {
    if (!droppedAt && At(PeerCrosses[2]) == Cross) {
      peer->Client.Close();
      droppedAt = scripted::Frame();
      person.Paused = true;
    }
    // Enter on an empty cell once the game says the other is away: it must place nothing.
    if (droppedAt && !pressedWhileAway && MatchState.Message.Utf8() == "Yhteys katkesi") {
      scripted::SetMouse(PixelX(PersonNoughts[2].first), PixelY(PersonNoughts[2].second));
      scripted::PressKey(13);
      pressedWhileAway = true;
      returnedAt = scripted::Frame() + 200;
    }
    if (returnedAt && scripted::Frame() == returnedAt) {
      EXPECT_EQ(At(PersonNoughts[2]), Empty) << "a mark while the other was away";
      OnlineRequest seat1;
      seat1.Code = code;
      seat1.Server = "127.0.0.1";
      seat1.Port = Server->Port();
      peer = std::make_unique<Peer>(seat1, PeerCrosses, 1);
      person.Paused = false;
    }
  };
  scripted::Reset();
  OnlineRequest request;
  request.Role = OnlineRole::Join;
  request.Code = code;
  request.Server = "127.0.0.1";
  request.Port = Server->Port();
  RequestOnlinePlay(request, MachineOnlineLink());
  scripted::OnEveryFrame([&](uint64_t) {
    peer->Poll();
    dropAndReturn();
    person();
    std::this_thread::sleep_for(NetworkMoment);
  });
  scripted::PressKey(' ');
  scripted::SetFrameLimit(200000);
  EXPECT_EQ(scripted::RunProgram(Startup), 0);

  ASSERT_TRUE(pressedWhileAway) << "no \"Yhteys katkesi\" after the drop";
  for (const Cell& cell : PeerCrosses) EXPECT_EQ(At(cell), Spent);
  for (const Cell& cell : PersonNoughts) EXPECT_EQ(At(cell), Nought);
  EXPECT_EQ(MatchState.Wins[1], 1);
}

TEST_F(OnlineMatchTest, ATournamentGoesOnFromGameToGameThroughTheResultWaits) {
  Peer peer(Server->Port(), PeerCrosses);
  peer.GameType = 3;
  WaitForRoom(peer);
  Person person(PersonNoughts);
  EXPECT_EQ(RunJoiner(peer, person), 0);
  // Two games, both won by the host's five; each result ended by this side's key.
  EXPECT_EQ(MatchState.Wins[1], 2);
  EXPECT_EQ(MatchState.Wins[2], 0);
  EXPECT_EQ(std::count(person.Messages.begin(), person.Messages.end(), "Aino voitti pelin."), 1);
  EXPECT_EQ(std::count(person.Messages.begin(), person.Messages.end(), "Aino voitti turnauksen!"),
            1);
  EXPECT_EQ(peer.OfKind(ServerKind::Key).size(), 2u);
  EXPECT_EQ(peer.OfKind(ServerKind::Moved).size(), 2 * (PeerCrosses.size() + PersonNoughts.size()));
  EXPECT_EQ(peer.OfKind(ServerKind::Over).size(), 1u);
}

}  // namespace
