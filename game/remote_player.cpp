#include "game/remote_player.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "game/computer_player.h"
#include "game/main_loop.h"
#include "game/online_link.h"
#include "game/startup.h"
#include "graphics/colours.h"
#include "graphics/surface.h"
#include "graphics/text.h"
#include "match/game_flow.h"
#include "match/match_state.h"
#include "match/placement.h"
#include "net/protocol.h"
#include "platform/bios_keys.h"
#include "platform/platform.h"
#include "play_screen/play_screen.h"
#include "pointer/mouse.h"

namespace {

using net::ClientKind;
using net::ServerKind;

// The frame reaches the other's cell in this many passes, as the computer's does.
constexpr int GlidePasses = 14;
// The own cursor goes out at most 10 times a second.
constexpr int CursorEveryPasses = 7;
// How long a message that ends online play stays in the bar: 4 s of retraces.
constexpr int FarewellPasses = 280;
// More waiting events than a game's replay can have is no server's doing.
constexpr std::size_t MaxEvents = 1 << 14;

constexpr uint8_t KeyEnter = 13;
constexpr uint8_t KeyEsc = 27;
constexpr uint8_t KeyQuit = 'k';
constexpr uint8_t KeyStay = 'e';
constexpr uint8_t KeyStayUpper = 'E';
constexpr uint8_t ScanF10 = 68;
constexpr uint8_t WaitTextColour = 15;

const ShortText QuitQuestion = Cp437("Lopetetaanko (K/E?)");
const ShortText ConnectionLost = Cp437("Yhteys katkesi");

// What the server says, in its order: the marks and keys of the match, the end of a
// rejoined game's replay, the end of the match.
struct RemoteEvent {
  enum class Kind { Moved, Key, Rebuilt, Quit } Kind;
  int Seat;
  int Col, Row;
  uint8_t Byte;
};

// Why online play ends early: the message for the bar and the text screen, the line for
// standard error and the exit code.
struct Fault {
  ShortText Message;
  std::string Line;
  int ExitCode;
};

struct OnlineRecord {
  OnlineRequest Request;
  OnlineLink Link{};
  bool Playing = false;  // START has come
  bool OnPlayScreen = false;
  bool LinkEnded = false;
  std::string EndReason;
  bool Over = false;  // the server counts the match as ended by its rules
  int Seat = 0;       // 1 the host (crosses), 2 the joiner (noughts)
  std::string Code;
  std::string Invitation;
  uint32_t Step = 0;  // MOVED and KEY lines since START
  std::deque<RemoteEvent> Events;
  bool Rebuilding = false;  // replaying the current game after a rejoin
  // A move or key sent and not yet answered: the PONG behind it says it was taken or dropped.
  bool Asking = false;
  bool OtherAway = false;
  ShortText MessageBeforeAway;
  std::optional<std::pair<int, int>> OtherCursor;
  std::pair<int, int> SentCursor{-1, -1};
  int PassesSinceCursor = 0;
  bool Gliding = false;
  int16_t FromCol = 0, FromRow = 0;
  int GlidePass = 0;
  int QuitSeat = -1;  // who ended the match: a seat, 0 the server
} Online;

// ---- sending ----

net::ClientMessage Message(ClientKind kind) {
  net::ClientMessage message;
  message.Kind = kind;
  return message;
}

void Send(const net::ClientMessage& message) {
  if (!Online.LinkEnded) Online.Link.Send(net::FormatClientMessage(message));
}

// The PING behind a move or key is answered after it, whether it was taken or dropped.
void Ask(const net::ClientMessage& message) {
  Send(message);
  Send(Message(ClientKind::Ping));
  Online.Asking = true;
}

void AskKey(uint8_t byte) {
  net::ClientMessage key = Message(ClientKind::Key);
  key.Step = Online.Step;
  key.Byte = byte;
  Ask(key);
}

net::MatchSettings MenuSettings() {
  net::MatchSettings s;
  s.GameType = MatchState.GameType;
  s.PointLimit = MatchState.PointLimit;
  s.WinsNeeded = MatchState.WinsNeeded;
  s.BackgroundIndex = MatchState.BackgroundIndex;
  s.GridColour = MatchState.GridColour;
  s.GridColourChoice = MatchState.GridColourChoice;
  s.ModuleIndex = MatchState.ModuleIndex;
  for (int player = 1; player <= 2; ++player)
    s.Names[player - 1] = std::string(MatchState.PlayerName[player].View());
  return s;
}

// Lines of text in the middle of a black screen, before the play screen is up.
void ShowWaitScreen(const std::vector<std::string>& lines) {
  ClearSurface(0, VisibleScreen);
  SetDacEntry(0, 0, 0, 0);
  SetDacEntry(WaitTextColour, 63, 63, 63);
  SetTextColour(WaitTextColour);
  auto y = static_cast<int16_t>(ScreenHeight / 2 - 6 * static_cast<int>(lines.size()));
  for (const std::string& line : lines) {
    std::string bytes;
    if (!cp437::FromUtf8(line, bytes)) bytes = "?";
    const ShortText text(bytes.substr(0, ScreenWidth / 8));
    SetTextPos(static_cast<int16_t>((ScreenWidth - 8 * static_cast<int>(text.View().size())) / 2),
               y);
    DrawText(text, Font8x8, VisibleScreen);
    y = static_cast<int16_t>(y + 12);
  }
}

// ---- the end of online play ----

ShortText RefusalMessage(const std::string& reason) {
  if (reason.find("version") != std::string::npos) return Cp437("Versio ei sovi");
  if (reason == "no-room") return Cp437("Huonetta ei löydy");
  if (reason == "room-full") return Cp437("Huone on täynnä");
  if (reason == "busy") return Cp437("Palvelin on täynnä");
  return Cp437("Palvelinta ei tavoiteta");
}

// Lets the server hear of the end before the connection closes.
void SayGoodbye() {
  if (Online.LinkEnded) return;
  if (Online.Playing) Send(Message(ClientKind::Quit));
  Online.Link.Close();
  Online.LinkEnded = true;
}

// The message stays in the bar for a while (a key ends it sooner), then the text screen
// says it again and the program ends.
[[noreturn]] void EndWithFault(const Fault& fault) {
  SayGoodbye();
  ActiveKeyFeed = nullptr;
  std::fprintf(stderr, "kivirivi: online play: %s\n", Printable(fault.Line).c_str());
  // The window of a game started from the desktop is the only place the player looks.
  if (Online.OnPlayScreen) {
    MatchState.Message = fault.Message;
    ShowMessage();
  } else {
    ShowWaitScreen({fault.Message.Utf8()});
  }
  for (int pass = 0; pass < FarewellPasses && !KeyWaiting(); ++pass) WaitRetrace();
  SetVideoMode(TextMode);
  ClearTextScreen();
  WriteTextLine(fault.Message.View());
  EndProgram(fault.ExitCode);
}

[[noreturn]] void EndOutOfStep(const std::string& what) {
  EndWithFault({Cp437("Peli meni sekaisin"), "this game and the server's disagree: " + what,
                OnlineLostExit});
}

[[noreturn]] void EndLost() {
  EndWithFault({Cp437("Palvelin ei vastaa"),
                "the connection to the server was lost: " + Online.EndReason, OnlineLostExit});
}

// ---- what the server says ----

bool OwnTurn() { return MatchState.CrossToMove == (Online.Seat == 1); }

bool InQuestion() {
  return MatchState.Message.View() == QuitQuestion.View() && !MatchState.QuitRequested;
}

bool InResultWait() { return GameOver() && !MatchState.QuitRequested; }

bool InWait() { return Online.OnPlayScreen && (InQuestion() || InResultWait()); }

// The host's settings, as the menu leaves them; the music stays each side's own.
void TakeMatch(const net::ServerMessage& start) {
  const net::MatchSettings& s = start.Settings;
  Online.Seat = start.Seat;
  MatchState.GameType = static_cast<int16_t>(s.GameType);
  MatchState.PointLimit = static_cast<int16_t>(s.PointLimit);
  MatchState.WinsNeeded = static_cast<int16_t>(s.WinsNeeded);
  MatchState.BackgroundIndex = static_cast<int16_t>(s.BackgroundIndex);
  MatchState.GridColour = static_cast<int16_t>(s.GridColour);
  MatchState.GridColourChoice = static_cast<int16_t>(s.GridColourChoice);
  for (int player = 1; player <= 2; ++player)
    MatchState.PlayerName[player] = ShortText(s.Names[player - 1]);
  MatchState.PlayerColour[1] = Player1Colour;
  MatchState.PlayerColour[2] = Player2Colour;
  MatchState.Wins[1] = MatchState.Wins[2] = 0;
  MatchState.FirstMenuVisit = false;
}

void Queue(const RemoteEvent& event) {
  if (Online.Events.size() >= MaxEvents) EndOutOfStep("too many events waiting");
  Online.Events.push_back(event);
}

void ShowAway(bool away) {
  if (away == Online.OtherAway) return;
  Online.OtherAway = away;
  if (away) {
    Online.MessageBeforeAway = MatchState.Message;
    MatchState.Message = ConnectionLost;
  } else if (MatchState.Message.View() == ConnectionLost.View()) {
    MatchState.Message = Online.MessageBeforeAway;
  }
  // In play the next pass draws it; a wait draws nothing of its own.
  if (InWait())
    ShowMessage();
  else
    MatchState.MessagePending = true;
}

void Handle(const net::ServerMessage& m) {
  const bool before = !Online.Playing;
  switch (m.Kind) {
    case ServerKind::Hello:
      if (m.Version != net::ProtocolVersion)
        EndWithFault({Cp437("Versio ei sovi"),
                      "the server speaks protocol version " + std::to_string(m.Version) +
                          ", this game " + std::to_string(net::ProtocolVersion),
                      OnlineRefusedExit});
      return;
    case ServerKind::Cursor:
      if (m.Seat != Online.Seat) Online.OtherCursor = {{m.Col, m.Row}};
      return;
    case ServerKind::Pong: Online.Asking = false; return;
    case ServerKind::Error:
      if (before)
        EndWithFault(
            {RefusalMessage(m.Reason), "the server refused: " + m.Reason, OnlineRefusedExit});
      EndWithFault({Cp437("Palvelin lopetti pelin"), "the server ended the match: " + m.Reason,
                    OnlineLostExit});
    case ServerKind::Room:
      if (before) Online.Code = m.Code;
      return;
    case ServerKind::Start:
      if (!before) EndOutOfStep("a second START");
      TakeMatch(m);
      Online.Playing = true;
      return;
    case ServerKind::Resume:
      // A rejoin: the wins so far, then the current game again.
      MatchState.Wins[1] = static_cast<int16_t>(std::min<uint32_t>(m.Wins[0], 5));
      MatchState.Wins[2] = static_cast<int16_t>(std::min<uint32_t>(m.Wins[1], 5));
      Online.Step = m.Step;
      Online.Rebuilding = true;
      return;
    case ServerKind::Moved:
      ++Online.Step;
      return Queue({RemoteEvent::Kind::Moved, m.Seat, m.Col, m.Row, 0});
    case ServerKind::Key:
      ++Online.Step;
      return Queue({RemoteEvent::Kind::Key, m.Seat, 0, 0, m.Byte});
    case ServerKind::Away:
      if (m.Seat != Online.Seat) ShowAway(true);
      return;
    case ServerKind::Back:
      if (m.Seat != Online.Seat) ShowAway(false);
      if (m.Seat == Online.Seat && Online.Rebuilding)
        Queue({RemoteEvent::Kind::Rebuilt, 0, 0, 0, 0});
      return;
    case ServerKind::Quit: return Queue({RemoteEvent::Kind::Quit, m.Seat, 0, 0, 0});
    case ServerKind::Over: Online.Over = true; return;
  }
}

void Pump() {
  if (Online.LinkEnded) return;
  std::vector<std::string> lines;
  std::string reason;
  const bool open = Online.Link.Poll(lines, reason);
  for (const std::string& line : lines) {
    const auto message = net::ParseServerMessage(line);
    if (!message)
      EndWithFault({Cp437("Palvelin ei sovi"), "the server sent: " + line.substr(0, 80),
                    Online.Playing ? OnlineLostExit : OnlineRefusedExit});
    Handle(*message);
  }
  if (open) return;
  Online.LinkEnded = true;
  Online.EndReason = reason;
  if (!Online.Playing)
    EndWithFault({RefusalMessage(reason), "no match to join: " + reason, OnlineRefusedExit});
}

// The server's end of the match: the other left, or nobody came back.
[[noreturn]] void EndByQuit(int seat) {
  Online.QuitSeat = seat;
  EndOnlinePlay();
}

// A link that ended with nothing more to act on: only the match's own end is no fault.
void CheckLink() {
  if (Online.LinkEnded && Online.Events.empty() && !Online.Over) EndLost();
}

// ---- the keys of the waits ----

// The key the server relayed for the wait in progress, if any.
std::optional<uint8_t> RelayedWaitKey(bool take) {
  if (!InWait()) return std::nullopt;
  while (!Online.Events.empty()) {
    const RemoteEvent event = Online.Events.front();
    if (event.Kind == RemoteEvent::Kind::Quit) EndByQuit(event.Seat);
    if (event.Kind == RemoteEvent::Kind::Rebuilt) {
      Online.Rebuilding = false;
      Online.Events.pop_front();
      continue;
    }
    if (event.Kind != RemoteEvent::Kind::Key) return std::nullopt;
    if (take) Online.Events.pop_front();
    return event.Byte;
  }
  return std::nullopt;
}

bool FeedByteWaiting() {
  Pump();
  if (!Online.Playing) return false;
  const bool waiting = RelayedWaitKey(false).has_value();
  if (!waiting && InWait()) CheckLink();
  return waiting;
}

uint8_t FeedNextByte() { return *RelayedWaitKey(true); }

bool Answers(uint8_t byte) { return byte == KeyQuit || byte == KeyStay || byte == KeyStayUpper; }

// Esc and Enter in play, and every key of a wait, go to the server; a wait's key is acted on
// when the server relays it, so that both sides end each wait with the same key.
KeyFate FateOf(uint8_t byte) {
  if (!Online.Playing || !Online.OnPlayScreen || Online.LinkEnded) return KeyFate::Game;
  if (InWait()) {
    if (Online.Rebuilding || Online.Asking || Online.OtherAway || !Online.Events.empty())
      return KeyFate::Wait;
    return KeyFate::Feed;
  }
  if (byte != KeyEsc && byte != KeyEnter) return KeyFate::Game;
  return Online.Rebuilding || Online.OtherAway ? KeyFate::Wait : KeyFate::Feed;
}

bool MayAskForMark() {
  return OwnTurn() && !Online.Asking && !Online.Rebuilding && !Online.OtherAway &&
         Online.Events.empty() && !MatchState.QuitRequested &&
         MatchState.Board[MatchState.CursorCol][MatchState.CursorRow] == Empty;
}

void AskForMark() {
  if (!MayAskForMark()) return;
  net::ClientMessage move = Message(ClientKind::Move);
  move.Col = MatchState.CursorCol - FirstPlayColumn;
  move.Row = MatchState.CursorRow - FirstPlayRow;
  Ask(move);
}

void TakeKeyboardByte(uint8_t byte) {
  MatchState.IdleCounter = 0;
  if (!InWait()) {
    if (byte == KeyEnter) return AskForMark();
    return AskKey(byte);
  }
  // The question takes only its answers; the server would drop any other key.
  if (InQuestion() && !Answers(byte)) return;
  AskKey(byte);
}

const KeyFeed RemoteKeys = {FateOf, TakeKeyboardByte, FeedByteWaiting, FeedNextByte};

// ---- play ----

int16_t GlideStep(int16_t from, int to, int pass) {
  return static_cast<int16_t>(from + (to - from) * pass / GlidePasses);
}

// Places the event's mark, after the glide when it is the other's live move; false while
// the frame is still on its way.
bool TakeMove(const RemoteEvent& event) {
  const auto col = static_cast<int16_t>(FirstPlayColumn + event.Col);
  const auto row = static_cast<int16_t>(FirstPlayRow + event.Row);
  if ((event.Seat == 1) != MatchState.CrossToMove || MatchState.Board[col][row] != Empty)
    EndOutOfStep("a mark out of turn or on a taken cell");
  const bool glides = event.Seat != Online.Seat && !Online.Rebuilding && Online.Events.size() == 1;
  if (glides) {
    if (!Online.Gliding) {
      Online.Gliding = true;
      Online.FromCol = MatchState.CursorCol;
      Online.FromRow = MatchState.CursorRow;
      Online.GlidePass = 0;
    }
    ++Online.GlidePass;
    MatchState.CursorCol = GlideStep(Online.FromCol, col, Online.GlidePass);
    MatchState.CursorRow = GlideStep(Online.FromRow, row, Online.GlidePass);
    if (Online.GlidePass < GlidePasses) return false;
  }
  Online.Gliding = false;
  MatchState.CursorCol = col;
  MatchState.CursorRow = row;
  PlaceMark();
  return true;
}

// At most one mark a pass, so that every five is scored in the pass of its mark, as when
// the players sit at one keyboard. True when a mark was placed.
bool TakeEvents() {
  while (!Online.Events.empty() && !MatchState.QuitRequested) {
    const RemoteEvent event = Online.Events.front();
    switch (event.Kind) {
      case RemoteEvent::Kind::Quit: EndByQuit(event.Seat);
      case RemoteEvent::Kind::Rebuilt:
        Online.Rebuilding = false;
        Online.Events.pop_front();
        continue;
      case RemoteEvent::Kind::Key:
        Online.Events.pop_front();
        // In play the server relays only Esc: the question opens on both sides.
        if (event.Byte != KeyEsc) continue;
        MatchState.LastKey = KeyEsc;
        ConfirmQuit();
        return false;
      case RemoteEvent::Kind::Moved:
        if (!TakeMove(event)) return false;
        Online.Events.pop_front();
        return true;
    }
  }
  return false;
}

void ShowOrSendCursor() {
  if (MatchState.QuitRequested || Online.Gliding) return;
  if (!OwnTurn()) {
    if (Online.OtherCursor) {
      MatchState.CursorCol = static_cast<int16_t>(FirstPlayColumn + Online.OtherCursor->first);
      MatchState.CursorRow = static_cast<int16_t>(FirstPlayRow + Online.OtherCursor->second);
    }
    return;
  }
  if (Online.Rebuilding || ++Online.PassesSinceCursor < CursorEveryPasses) return;
  const std::pair<int, int> cursor{MatchState.CursorCol - FirstPlayColumn,
                                   MatchState.CursorRow - FirstPlayRow};
  if (cursor == Online.SentCursor) return;
  net::ClientMessage message = Message(ClientKind::Cursor);
  message.Col = cursor.first;
  message.Row = cursor.second;
  Send(message);
  Online.SentCursor = cursor;
  Online.PassesSinceCursor = 0;
}

// ---- meeting the other player ----

void ShowCode() {
  std::vector<std::string> addresses;
  if (!Online.Request.Server.empty())
    addresses.push_back(Online.Request.Server);
  else if (Online.Link.HostAddresses)
    addresses = Online.Link.HostAddresses();
  std::vector<std::string> lines = {"Odotetaan kaveria...", "", "Kaveri liittyy koodilla:"};
  const std::string port = ":" + std::to_string(Online.Request.Port);
  for (const std::string& address : addresses) {
    const bool v6 = address.find(':') != std::string::npos;
    const std::string whole = Online.Code + "@" + (v6 ? "[" + address + "]" : address) + port;
    if (lines.size() < 7) lines.push_back(whole);
    if (Online.Invitation.empty()) Online.Invitation = whole;
    std::printf("Your friend joins with: kivirivi --join %s\n", whole.c_str());
  }
  if (addresses.empty()) lines.push_back(Online.Code);
  std::printf("Room code: %s\n", Online.Code.c_str());
  std::fflush(stdout);
  ShowWaitScreen(lines);
}

// Until START: Esc or F10 gives up and leaves the game.
void WaitForStart() {
  bool codeShown = false;
  while (!Online.Playing) {
    Pump();
    if (!codeShown && !Online.Code.empty()) {
      codeShown = true;
      ShowCode();
    }
    WaitRetrace();
    if (Online.Playing || !KeyWaiting()) continue;
    const uint8_t key = ReadKeyByte();
    if (key == KeyEsc || (key == 0 && ReadKeyByte() == ScanF10)) {
      SayGoodbye();
      ExitProgram();
    }
  }
}

}  // namespace

void RequestOnlinePlay(const OnlineRequest& request, const OnlineLink& link) {
  Online = OnlineRecord();
  Online.Request = request;
  Online.Link = link;
  ActiveKeyFeed = nullptr;
}

const std::string& OnlineInvitation() { return Online.Invitation; }

bool PlaysOnline() { return Online.Request.Role != OnlineRole::None; }

bool JoinsOnline() { return Online.Request.Role == OnlineRole::Join; }

void MeetRemotePlayer() {
  // The computer plays for nobody here: each side's marks are its own player's.
  SetComputerStrength(1, 0);
  SetComputerStrength(2, 0);
  ActiveKeyFeed = &RemoteKeys;
  AtProgramEnd(SayGoodbye);
  const OnlineRequest& request = Online.Request;
  if (JoinsOnline()) {
    ShowWaitScreen({"Liitytään peliin...", request.Code + "@" + request.Server});
    Online.Link.Open(request.Server, request.Port, request.Secure);
    net::ClientMessage join = Message(ClientKind::Join);
    join.Code = request.Code;
    Send(join);
    return WaitForStart();
  }
  std::string server = request.Server;
  if (server.empty()) {
    const uint16_t port = Online.Link.StartServer ? Online.Link.StartServer() : 0;
    if (port == 0)
      EndWithFault({Cp437("Palvelin ei käynnisty"), "the server inside the game did not start",
                    OnlineRefusedExit});
    Online.Request.Port = port;
    server = "127.0.0.1";
  }
  ShowWaitScreen({"Avataan peli..."});
  Online.Link.Open(server, Online.Request.Port, request.Secure);
  net::ClientMessage host = Message(ClientKind::Host);
  host.Settings = MenuSettings();
  Send(host);
  WaitForStart();
}

void EndOnlinePlay() {
  if (Online.QuitSeat == 0)
    EndWithFault({Cp437("Palvelin lopetti pelin"),
                  "the server ended the match (a player away too long, or the server stopped)",
                  OnlineLostExit});
  if (Online.QuitSeat > 0 && Online.QuitSeat != Online.Seat && Online.OnPlayScreen) {
    MatchState.Message = Cp437("Kaveri lopetti pelin");
    ShowMessage();
    for (int pass = 0; pass < FarewellPasses && !KeyWaiting(); ++pass) WaitRetrace();
  }
  SayGoodbye();
  ActiveKeyFeed = nullptr;
  ExitProgram();
}

bool MarksComeFromServer() { return Online.Playing; }

void PlayRemotePass() {
  if (!Online.Playing) return;
  Online.OnPlayScreen = true;
  Pump();
  if (LeftButtonDown() || RightButtonDown()) AskForMark();
  // The frame stands on the new mark this pass, not where the local player points.
  const bool placed = TakeEvents();
  CheckLink();
  if (!placed) ShowOrSendCursor();
}
