#include "game/remote_player.h"

#include <array>
#include <cstdio>
#include <deque>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "config/config.h"
#include "game/computer_player.h"
#include "game/main_loop.h"
#include "game/online_link.h"
#include "game/startup.h"
#include "graphics/play_screen.h"
#include "graphics/surface.h"
#include "graphics/text.h"
#include "match/game_flow.h"
#include "match/match_state.h"
#include "match/placement.h"
#include "platform/bios_keys.h"
#include "platform/platform.h"

namespace {

constexpr int ProtocolVersion = 1;
// The frame reaches the other's cell in this many passes, as the computer's does.
constexpr int GlidePasses = 14;
// The own cursor goes out at most this often (passes), well under the server's rate limit.
constexpr int CursorEveryPasses = 7;
// How long a message that ends online play stays in the bar: 4 s of retraces.
constexpr int FarewellPasses = 280;
// More waiting events than a whole tournament has is no server's doing.
constexpr std::size_t MaxEvents = 1 << 16;
constexpr int MaxNameBytes = 7;
constexpr int PlayColumns = LastPlayColumn - FirstPlayColumn + 1;
constexpr int PlayRows = LastPlayRow - FirstPlayRow + 1;

constexpr uint8_t KeyEsc = 27;
constexpr uint8_t KeyQuit = 'k';
constexpr uint8_t KeyStay = 'e';
constexpr uint8_t KeyStayUpper = 'E';
// Result waits end on any key: they are relayed as a space, which nothing in play acts on.
constexpr uint8_t KeyAny = ' ';
constexpr uint8_t ScanF10 = 68;
constexpr uint8_t WaitTextColour = 15;

const ShortText QuitQuestion = Cp437("Lopetetaanko (K/E?)");
const ShortText ConnectionLost = Cp437("Yhteys katkesi");

struct RemoteEvent {
  enum class Kind { Moved, Key, Quit } Kind;
  int Seat;
  int Col, Row;  // play-area cells of a move
  uint8_t Byte;  // a key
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
  int Seat = 0;  // 1 the host (crosses), 2 the joiner (noughts)
  std::string Code;
  std::deque<RemoteEvent> Events;  // marks, keys and the end, in the server's order
  std::deque<std::pair<int, int>> Unacknowledged;  // own marks sent
  bool Rebuilding = false;  // replaying the match so far after START
  bool QuestionShared = false;  // the open quit question is known to both sides
  bool OtherAway = false;
  ShortText MessageBeforeAway;
  std::optional<std::pair<int, int>> OtherCursor;
  std::pair<int, int> SentCursor{-1, -1};
  int PassesSinceCursor = 0;
  bool Gliding = false;
  int16_t FromCol = 0, FromRow = 0;
  int GlidePass = 0;
  int QuitSeat = -1;  // the seat that ended the match, 0 the server
  CellState Known[PlayColumns][PlayRows] = {};  // the play area after the last pass
} Online;

// ---- protocol lines ----

std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> tokens;
  std::istringstream in(line);
  for (std::string token; in >> token;) tokens.push_back(token);
  return tokens;
}

// A decimal number within bounds, or nothing.
std::optional<int> Number(const std::string& token, int low, int high) {
  if (token.empty() || token.size() > 5) return std::nullopt;
  int value = 0;
  for (char c : token) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::string NameToken(const ShortText& name) {
  if (name.Empty()) return "-";
  static const char Hex[] = "0123456789abcdef";
  std::string token;
  for (char c : name.View().substr(0, MaxNameBytes)) {
    const auto byte = static_cast<uint8_t>(c);
    token += Hex[byte >> 4];
    token += Hex[byte & 15];
  }
  return token;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<ShortText> NameFromToken(const std::string& token) {
  if (token == "-") return ShortText();
  if (token.empty() || token.size() % 2 || token.size() > 2 * MaxNameBytes) return std::nullopt;
  std::string bytes;
  for (std::size_t i = 0; i < token.size(); i += 2) {
    const int high = HexDigit(token[i]), low = HexDigit(token[i + 1]);
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
  }
  return ShortText(bytes);
}

std::string HostLine() {
  std::ostringstream line;
  line << "HOST " << ProtocolVersion << ' ' << MatchState.GameType << ' '
       << MatchState.PointLimit << ' ' << MatchState.WinsNeeded << ' '
       << MatchState.BackgroundIndex << ' ' << MatchState.GridColour << ' '
       << MatchState.GridColourChoice << ' ' << MatchState.ModuleIndex << ' '
       << NameToken(MatchState.PlayerName[1]) << ' ' << NameToken(MatchState.PlayerName[2]);
  return line.str();
}

void Send(const std::string& line) {
  if (!Online.LinkEnded) Online.Link.Send(line);
}

void SendKey(uint8_t byte) { Send("KEY " + std::to_string(byte)); }

// ---- the end of online play ----

ShortText RefusalMessage(const std::string& reason) {
  if (reason.rfind("version", 0) == 0) return Cp437("Versio ei sovi");
  if (reason == "no-room") return Cp437("Huonetta ei löydy");
  if (reason == "room-full") return Cp437("Huone on täynnä");
  return Cp437("Palvelin ei ottanut");
}

// The message stays in the bar for a while (a key ends it sooner), then the text screen
// says it again and the program ends.
[[noreturn]] void EndWithFault(const Fault& fault) {
  Online.Link.Close();
  Online.LinkEnded = true;
  ActiveKeyFeed = nullptr;
  const std::string line = "kivirivi: online play: " + fault.Line + "\n";
  std::fputs(Printable(line.substr(0, line.size() - 1)).append("\n").c_str(), stderr);
  if (Online.OnPlayScreen) {
    MatchState.Message = fault.Message;
    ShowMessage();
    for (int pass = 0; pass < FarewellPasses && !KeyWaiting(); ++pass) WaitRetrace();
  }
  SetVideoMode(TextMode);
  ClearTextScreen();
  WriteTextLine(fault.Message.View());
  EndProgram(fault.ExitCode);
}

[[noreturn]] void EndOutOfStep(const std::string& what) {
  EndWithFault({Cp437("Peli meni sekaisin"), "the server's match is not this one: " + what,
                OnlineLostExit});
}

void EndLink(const std::string& reason) {
  Online.LinkEnded = true;
  Online.EndReason = reason;
  if (!Online.Playing)
    EndWithFault({Cp437("Palvelinta ei tavoiteta"), "no connection to the server: " + reason,
                  OnlineRefusedExit});
}

[[noreturn]] void EndLost() {
  EndWithFault({Cp437("Palvelin ei vastaa"), "the connection to the server was lost: " +
                                                 Online.EndReason,
                OnlineLostExit});
}

// ---- what the server sends ----

bool OwnTurn() { return MatchState.CrossToMove == (Online.Seat == 1); }

bool InQuestion() {
  return MatchState.Message.View() == QuitQuestion.View() && !MatchState.QuitRequested;
}

bool InResultWait() { return GameOver() && !MatchState.QuitRequested; }

// The host's settings, as the menu leaves them; the music stays each side's own.
bool TakeMatch(const std::vector<std::string>& t) {
  constexpr int WinsOfType[5] = {0, 1, 1, 2, 5};
  if (t.size() != 11) return false;
  const auto seat = Number(t[1], 1, 2), type = Number(t[2], 1, 4), limit = Number(t[3], 0, 10),
             wins = Number(t[4], 1, 5), picture = Number(t[5], 1, PictureCount),
             grid = Number(t[6], 0, 255), gridChoice = Number(t[7], 1, 6);
  const auto name1 = NameFromToken(t[9]), name2 = NameFromToken(t[10]);
  if (!seat || !type || !limit || !wins || !picture || !grid || !gridChoice || !name1 || !name2)
    return false;
  const bool limitFits = *type == 1   ? *limit == 0 || *limit == 2 || *limit == 5 || *limit == 10
                         : *type == 2 ? *limit == 1
                                      : *limit >= 1 && *limit <= 3;
  if (!limitFits || *wins != WinsOfType[*type]) return false;
  Online.Seat = *seat;
  MatchState.GameType = static_cast<int16_t>(*type);
  MatchState.PointLimit = static_cast<int16_t>(*limit);
  MatchState.WinsNeeded = static_cast<int16_t>(*wins);
  MatchState.BackgroundIndex = static_cast<int16_t>(*picture);
  MatchState.GridColour = static_cast<int16_t>(*grid);
  MatchState.GridColourChoice = static_cast<int16_t>(*gridChoice);
  MatchState.PlayerName[1] = *name1;
  MatchState.PlayerName[2] = *name2;
  MatchState.PlayerColour[1] = Player1Colour;
  MatchState.PlayerColour[2] = Player2Colour;
  MatchState.Wins[1] = MatchState.Wins[2] = 0;
  MatchState.FirstMenuVisit = false;
  return true;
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
  if (GameOver() || InQuestion())
    ShowMessage();
  else
    MatchState.MessagePending = true;
}

// False for a line that is no server's answer at this point.
bool HandleLine(const std::string& line) {
  const std::vector<std::string> t = Tokens(line);
  if (t.empty()) return false;
  const std::string& kind = t[0];
  if (kind == "PONG") return t.size() == 1;
  if (kind == "ERROR") {
    const std::string reason = t.size() > 1 ? t[1] : "";
    if (!Online.Playing)
      EndWithFault({RefusalMessage(reason), "the server refused: " + line.substr(0, 80),
                    OnlineRefusedExit});
    EndWithFault({Cp437("Palvelin lopetti pelin"), "the server ended the match: " +
                                                        line.substr(0, 80),
                  OnlineLostExit});
  }
  if (kind == "ROOM" && t.size() == 2 && !Online.Playing && t[1].size() <= 32) {
    Online.Code = t[1];
    return true;
  }
  if (kind == "START" && !Online.Playing) {
    if (!TakeMatch(t)) return false;
    Online.Playing = true;
    Online.Rebuilding = true;
    return true;
  }
  if (!Online.Playing || t.size() < 2) return false;
  const auto seat = Number(t[1], 0, 2);
  if (!seat) return false;
  const bool other = *seat != Online.Seat;
  if (kind == "MOVED" || kind == "CURSOR") {
    if (t.size() != 4 || *seat == 0) return false;
    const auto col = Number(t[2], 0, PlayColumns - 1), row = Number(t[3], 0, PlayRows - 1);
    if (!col || !row) return false;
    if (kind == "MOVED")
      Queue({RemoteEvent::Kind::Moved, *seat, *col, *row, 0});
    else if (other)
      Online.OtherCursor = {{*col, *row}};
    return true;
  }
  if (kind == "KEY" && t.size() == 3 && *seat != 0) {
    const auto byte = Number(t[2], 0, 255);
    if (!byte) return false;
    Queue({RemoteEvent::Kind::Key, *seat, 0, 0, static_cast<uint8_t>(*byte)});
    return true;
  }
  if ((kind == "AWAY" || kind == "BACK") && t.size() == 2) {
    if (other && *seat != 0) ShowAway(kind == "AWAY");
    return true;
  }
  if (kind == "QUIT" && t.size() == 2) {
    Queue({RemoteEvent::Kind::Quit, *seat, 0, 0, 0});
    return true;
  }
  return false;
}

// The server's echo of an own mark is only its acknowledgement; a rejoined game's own
// marks come again as marks to place.
void DropAcknowledgements() {
  auto& sent = Online.Unacknowledged;
  while (!Online.Events.empty() && !sent.empty()) {
    const RemoteEvent& event = Online.Events.front();
    if (event.Kind != RemoteEvent::Kind::Moved || event.Seat != Online.Seat ||
        sent.front() != std::make_pair(event.Col, event.Row))
      return;
    sent.pop_front();
    Online.Events.pop_front();
  }
}

void Pump() {
  if (Online.LinkEnded) return;
  std::vector<std::string> lines;
  std::string reason;
  const bool open = Online.Link.Poll(lines, reason);
  for (const std::string& line : lines)
    if (!HandleLine(line))
      EndWithFault({Cp437("Palvelin ei sovi"), "unexpected from the server: " + line.substr(0, 80),
                    Online.Playing ? OnlineLostExit : OnlineRefusedExit});
  DropAcknowledgements();
  if (!open) EndLink(reason);
  if (Online.Events.empty()) Online.Rebuilding = false;
}

// ---- the keys of the waits ----

// The byte the other side gives the wait in progress, if any; stale keys of an earlier
// wait are dropped.
std::optional<uint8_t> RemoteWaitKey(bool take) {
  if (!Online.Playing) return std::nullopt;
  const bool question = InQuestion();
  if (!question && !InResultWait()) return std::nullopt;
  while (!Online.Events.empty()) {
    const RemoteEvent& event = Online.Events.front();
    if (event.Kind == RemoteEvent::Kind::Quit) return question ? KeyQuit : KeyAny;
    if (event.Kind != RemoteEvent::Kind::Key) return std::nullopt;
    const uint8_t byte = event.Byte;
    const bool answers = byte == KeyQuit || byte == KeyStay || byte == KeyStayUpper;
    if (question && !answers) {
      Online.Events.pop_front();
      continue;
    }
    if (take) Online.Events.pop_front();
    return byte;
  }
  return std::nullopt;
}

bool FeedByteWaiting() {
  Pump();
  // A question opened here is announced when its wait first asks for a key.
  if (Online.Playing && InQuestion() && !Online.QuestionShared) {
    SendKey(KeyEsc);
    Online.QuestionShared = true;
  }
  if (Online.LinkEnded && InQuestion()) EndLost();
  return RemoteWaitKey(false).has_value();
}

uint8_t FeedNextByte() { return *RemoteWaitKey(true); }

bool FeedHoldsKeyboard() { return Online.Playing && Online.Rebuilding; }

void KeyboardByteRead(uint8_t byte) {
  if (!Online.Playing) return;
  if (InQuestion()) {
    if (byte != KeyQuit && byte != KeyStay && byte != KeyStayUpper) return;
    SendKey(byte);
    if (byte == KeyQuit) Send("QUIT");
  } else if (InResultWait()) {
    SendKey(KeyAny);
  }
}

const KeyFeed RemoteKeys = {FeedByteWaiting, FeedNextByte, FeedHoldsKeyboard, KeyboardByteRead};

// ---- play ----

CellState& PlayCell(int col, int row) {
  return MatchState.Board[FirstPlayColumn + col][FirstPlayRow + row];
}

CellState SeatMark(int seat) { return seat == 1 ? Cross : Nought; }

bool MoveWaiting() {
  for (const RemoteEvent& event : Online.Events)
    if (event.Kind == RemoteEvent::Kind::Moved) return true;
  return false;
}

void SendLocalMark() {
  const CellState own = SeatMark(Online.Seat);
  for (int col = 0; col < PlayColumns; ++col)
    for (int row = 0; row < PlayRows; ++row)
      if (Online.Known[col][row] == Empty && PlayCell(col, row) == own) {
        Send("MOVE " + std::to_string(col) + " " + std::to_string(row));
        Online.Unacknowledged.emplace_back(col, row);
      }
}

void Remember() {
  for (int col = 0; col < PlayColumns; ++col)
    for (int row = 0; row < PlayRows; ++row) Online.Known[col][row] = PlayCell(col, row);
}

int16_t GlideStep(int16_t from, int to, int pass) {
  return static_cast<int16_t>(from + (to - from) * pass / GlidePasses);
}

// Places the event's mark, after the glide when it is the other's live move; false while
// the frame is still on its way.
bool TakeMove(const RemoteEvent& event) {
  const auto col = static_cast<int16_t>(FirstPlayColumn + event.Col);
  const auto row = static_cast<int16_t>(FirstPlayRow + event.Row);
  if ((event.Seat == 1) != MatchState.CrossToMove || PlayCell(event.Col, event.Row) != Empty)
    EndOutOfStep("a mark out of turn or on a taken cell");
  const bool live = event.Seat != Online.Seat && !Online.Rebuilding && Online.Events.size() == 1;
  if (live) {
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

// At most one mark a pass, so that every five is scored in the pass of its mark.
void TakeEvents() {
  while (!Online.Events.empty() && !MatchState.QuitRequested) {
    const RemoteEvent event = Online.Events.front();
    if (event.Kind == RemoteEvent::Kind::Quit) {
      Online.QuitSeat = event.Seat;
      MatchState.QuitRequested = true;
      return;
    }
    if (event.Kind == RemoteEvent::Kind::Key) {
      Online.Events.pop_front();
      // Only Esc acts in play: it opens the question on this side too.
      if (event.Byte != KeyEsc) continue;
      Online.QuestionShared = true;
      MatchState.LastKey = KeyEsc;
      ConfirmQuit();
      if (MatchState.QuitRequested) Online.QuitSeat = 3 - Online.Seat;
      return;
    }
    if (!TakeMove(event)) return;
    Online.Events.pop_front();
    return;
  }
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
  Send("CURSOR " + std::to_string(cursor.first) + " " + std::to_string(cursor.second));
  Online.SentCursor = cursor;
  Online.PassesSinceCursor = 0;
}

// ---- meeting the other player ----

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

// Until START: Esc or F10 gives up and leaves the game.
void WaitForStart(bool showCode) {
  bool codeShown = false;
  while (!Online.Playing) {
    Pump();
    if (showCode && !codeShown && !Online.Code.empty()) {
      codeShown = true;
      std::vector<std::string> lines = {"Odotetaan kaveria...", "", "Kaveri liittyy koodilla:"};
      std::string first;
      const std::vector<std::string> addresses =
          Online.Request.Server.empty() && Online.Link.HostAddresses
              ? Online.Link.HostAddresses()
              : std::vector<std::string>{Online.Request.Server};
      for (const std::string& address : addresses) {
        const std::string whole =
            Online.Code + "@" + address + ":" + std::to_string(Online.Request.Port);
        if (first.empty()) first = whole;
        if (lines.size() < 6) lines.push_back(whole);
      }
      ShowWaitScreen(lines);
      std::printf("Room %s. Your friend joins with:\n  kivirivi --join %s\n", Online.Code.c_str(),
                  first.c_str());
      std::fflush(stdout);
    }
    WaitRetrace();
    if (Online.Playing || !KeyWaiting()) continue;
    const uint8_t key = ReadKeyByte();
    if (key == KeyEsc || (key == 0 && ReadKeyByte() == ScanF10)) {
      Online.Link.Close();
      ExitProgram();
    }
  }
}

}  // namespace

void RequestOnlinePlay(const OnlineRequest& request, const OnlineLink& link) {
  Online.Request = request;
  Online.Link = link;
}

bool PlaysOnline() { return Online.Request.Role != OnlineRequest::Role::None; }

bool JoinsOnline() { return Online.Request.Role == OnlineRequest::Role::Join; }

void MeetRemotePlayer() {
  // The computer plays for nobody here: each side's marks are its own player's.
  SetComputerStrength(1, 0);
  SetComputerStrength(2, 0);
  ActiveKeyFeed = &RemoteKeys;
  const OnlineRequest& request = Online.Request;
  if (JoinsOnline()) {
    ShowWaitScreen({"Liitytään peliin...", request.Code + "@" + request.Server});
    Online.Link.Open(request.Server, request.Port, request.Secure);
    Send("JOIN " + std::to_string(ProtocolVersion) + " " + request.Code);
    WaitForStart(false);
    return;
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
  Send(HostLine());
  WaitForStart(true);
}

void EndOnlinePlay() {
  if (Online.QuitSeat == 0)
    EndWithFault({Cp437("Kaveri ei palannut"), "the other player did not come back in time",
                  OnlineLostExit});
  Online.Link.Close();
  ActiveKeyFeed = nullptr;
  ExitProgram();
}

bool RemoteToMove() {
  return Online.Playing && (!OwnTurn() || Online.Rebuilding || Online.OtherAway || MoveWaiting());
}

void PlayRemotePass() {
  if (!Online.Playing) return;
  Online.OnPlayScreen = true;
  Pump();
  if (!InQuestion()) Online.QuestionShared = false;
  SendLocalMark();
  TakeEvents();
  if (Online.LinkEnded && Online.Events.empty() && !MatchState.QuitRequested) EndLost();
  ShowOrSendCursor();
  Remember();
}
