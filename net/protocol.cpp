/*
 * Turns lines of text into message records and back, refusing whatever breaks the grammar. Parsing
 * runs in two stages: the text is cut into tokens, then the first token picks the branch that
 * checks the token count and the range of each argument. The same helpers for numbers, names,
 * settings and cells serve both directions of traffic, so client and server lines follow one
 * grammar. The formatters write the tokens in the order the parsers read them, so a change to one
 * side needs the same change to the other. No state is kept between calls.
 */
#include "net/protocol.h"

#include <vector>

namespace net {

namespace {

// A character's position is its value, for formatting and parsing alike. I, L, O and U are absent.
constexpr char CodeAlphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
// The first character holds 4 bits and the other twelve 5 each: 4 + 12 * 5 = 64.
constexpr int CodeCharacters = 13;
// A formatted code takes 16 characters, hyphens included. ParseRoomCode skips any number of
// hyphens, so the message parsers bound the length themselves.
constexpr std::size_t MaxCodeText = 32;
// The longest messages, HOST and START, have 11 tokens: the verb, one number and the nine of the
// settings.
constexpr std::size_t MaxTokens = 12;

// Tokens of one message: printable ASCII, separated by exactly one space.
std::optional<std::vector<std::string_view>> Split(std::string_view text) {
  if (text.empty() || text.size() > MaxMessageBytes) return std::nullopt;
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  // Runs one step past the last character, so that the end of the text closes the last token just
  // as a space does.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != ' ') {
      if (text[i] < '!' || text[i] > '~') return std::nullopt;
      continue;
    }
    // An empty token means a leading, trailing or doubled space. In "OVER " the token ends at 4
    // and start becomes 5, which is also the end of the text, so it is refused.
    if (i == start || tokens.size() == MaxTokens) return std::nullopt;
    // The tokens are views into the caller's text and must not outlive it.
    tokens.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  return tokens;
}

// Decimal digits only, without sign or leading zero, so each value has a single spelling: "0" and
// "10" pass, "010" does not. Nine digits at most keep the sum within 32 bits before it is compared
// with max.
std::optional<uint32_t> ParseNumber(std::string_view token, uint32_t max) {
  if (token.empty() || token.size() > 9 || (token.size() > 1 && token[0] == '0'))
    return std::nullopt;
  uint32_t value = 0;
  for (char c : token) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  if (value > max) return std::nullopt;
  return value;
}

// The bounds must not be negative, since max is converted to unsigned. On failure out keeps its
// old value.
bool ParseInt(std::string_view token, int min, int max, int& out) {
  const auto value = ParseNumber(token, static_cast<uint32_t>(max));
  if (!value || static_cast<int>(*value) < min) return false;
  out = static_cast<int>(*value);
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The name comes as pairs of lowercase hex digits, or "-" when it is empty: "4a6f" gives the bytes
// 0x4a and 0x6f. On failure out may hold the part already read.
bool ParseName(std::string_view token, std::string& out) {
  out.clear();
  if (token == "-") return true;
  if (token.empty() || token.size() % 2 != 0 || token.size() > 2 * MaxNameBytes) return false;
  for (std::size_t i = 0; i < token.size(); i += 2) {
    const int high = HexDigit(token[i]), low = HexDigit(token[i + 1]);
    if (high < 0 || low < 0) return false;
    out.push_back(static_cast<char>(high * 16 + low));
  }
  return true;
}

// Hex keeps spaces and bytes outside printable ASCII out of the message, where Split would refuse
// them.
std::string FormatName(const std::string& name) {
  if (name.empty()) return "-";
  constexpr char Digits[] = "0123456789abcdef";
  std::string hex;
  for (char c : name) {
    // Where char is signed, a byte from 0x80 up would otherwise give a negative index.
    const auto byte = static_cast<uint8_t>(c);
    hex += Digits[byte >> 4];
    hex += Digits[byte & 15];
  }
  return hex;
}

// The seven settings and two names, from tokens[first] on.
bool ParseSettings(const std::vector<std::string_view>& tokens, std::size_t first,
                   MatchSettings& s) {
  // The exact count is checked before any token is indexed. Both callers pass 2 as first, so they
  // need 11 tokens.
  if (tokens.size() != first + 9) return false;
  // The order of these fields is the order on the wire and must match FormatSettings.
  int* const fields[] = {&s.GameType,   &s.PointLimit,       &s.WinsNeeded, &s.BackgroundIndex,
                         &s.GridColour, &s.GridColourChoice, &s.ModuleIndex};
  // A coarse bound for every field; ValidSettings below applies the narrower rules.
  for (std::size_t i = 0; i < 7; ++i)
    if (!ParseInt(tokens[first + i], 0, 255, *fields[i])) return false;
  return ParseName(tokens[first + 7], s.Names[0]) && ParseName(tokens[first + 8], s.Names[1]) &&
         ValidSettings(s);
}

// The result begins with a space, so callers append it directly to the version or seat.
std::string FormatSettings(const MatchSettings& s) {
  std::string text;
  for (int value : {s.GameType, s.PointLimit, s.WinsNeeded, s.BackgroundIndex, s.GridColour,
                    s.GridColourChoice, s.ModuleIndex})
    text += ' ' + std::to_string(value);
  return text + ' ' + FormatName(s.Names[0]) + ' ' + FormatName(s.Names[1]);
}

bool ParseCell(std::string_view col, std::string_view row, int& c, int& r) {
  return ParseInt(col, 0, PlayColumns - 1, c) && ParseInt(row, 0, PlayRows - 1, r);
}

bool ParseSeat(std::string_view token, int min, int& seat) { return ParseInt(token, min, 2, seat); }

std::string Cell(int col, int row) { return std::to_string(col) + ' ' + std::to_string(row); }

// Split never returns an empty list, so the verb can be read without a check.
std::optional<ClientMessage> ParseClientTokens(const std::vector<std::string_view>& t) {
  ClientMessage m;
  const std::string_view verb = t[0];
  const std::size_t n = t.size();
  if (verb == "HOST" && n >= 2) {
    m.Kind = ClientKind::Host;
    if (!ParseInt(t[1], 0, 999, m.Version)) return std::nullopt;
    // Another version's settings may differ: the version alone is enough to refuse it.
    if (m.Version != ProtocolVersion) return m;
    if (!ParseSettings(t, 2, m.Settings)) return std::nullopt;
    return m;
  }
  if (verb == "JOIN" && n >= 2) {
    m.Kind = ClientKind::Join;
    if (!ParseInt(t[1], 0, 999, m.Version)) return std::nullopt;
    if (m.Version != ProtocolVersion) return m;
    if (n != 3 && n != 4) return std::nullopt;
    if (t[2].size() > MaxCodeText) return std::nullopt;
    const auto bits = ParseRoomCode(t[2]);
    // A seat, when given, must be 1 or 2; without one it stays 0.
    if (!bits || (n == 4 && !ParseSeat(t[3], 1, m.Seat))) return std::nullopt;
    // The code is written anew from its bits, so every accepted spelling gives the same string:
    // "b7qd2mxa9ptfr" becomes "B7QD-2MXA-9PTF-R".
    m.Code = FormatRoomCode(*bits);
    return m;
  }
  if ((verb == "MOVE" || verb == "CURSOR") && n == 3) {
    m.Kind = verb == "MOVE" ? ClientKind::Move : ClientKind::Cursor;
    if (!ParseCell(t[1], t[2], m.Col, m.Row)) return std::nullopt;
    return m;
  }
  if (verb == "KEY" && n == 3) {
    m.Kind = ClientKind::Key;
    const auto step = ParseNumber(t[1], MaxCount);
    const auto byte = ParseNumber(t[2], 255);
    if (!step || !byte) return std::nullopt;
    m.Step = *step;
    m.Byte = static_cast<uint8_t>(*byte);
    return m;
  }
  if (verb == "QUIT" && n == 1) {
    m.Kind = ClientKind::Quit;
    return m;
  }
  if (verb == "PING" && n == 1) {
    m.Kind = ClientKind::Ping;
    return m;
  }
  return std::nullopt;
}

std::optional<ServerMessage> ParseServerTokens(const std::vector<std::string_view>& t) {
  ServerMessage m;
  const std::string_view verb = t[0];
  const std::size_t n = t.size();
  const auto only = [&](ServerKind kind) -> std::optional<ServerMessage> {
    if (n != 1) return std::nullopt;
    m.Kind = kind;
    return m;
  };
  // The lowest seat differs by verb: QUIT may carry 0, while AWAY and BACK need 1 or 2.
  const auto seatOnly = [&](ServerKind kind, int min) -> std::optional<ServerMessage> {
    m.Kind = kind;
    if (n != 2 || !ParseSeat(t[1], min, m.Seat)) return std::nullopt;
    return m;
  };
  if (verb == "HELLO") {
    m.Kind = ServerKind::Hello;
    if (n != 2 || !ParseInt(t[1], 0, 999, m.Version)) return std::nullopt;
    return m;
  }
  if (verb == "ROOM") {
    m.Kind = ServerKind::Room;
    if (n != 2 || t[1].size() > MaxCodeText) return std::nullopt;
    const auto bits = ParseRoomCode(t[1]);
    if (!bits) return std::nullopt;
    m.Code = FormatRoomCode(*bits);
    return m;
  }
  if (verb == "START") {
    m.Kind = ServerKind::Start;
    // The count is tested first, so that t[1] is read only when it exists; ParseSettings then
    // demands the full length.
    if (n < 2 || !ParseSeat(t[1], 1, m.Seat) || !ParseSettings(t, 2, m.Settings))
      return std::nullopt;
    return m;
  }
  if (verb == "RESUME") {
    m.Kind = ServerKind::Resume;
    if (n != 4) return std::nullopt;
    const auto w1 = ParseNumber(t[1], MaxCount), w2 = ParseNumber(t[2], MaxCount);
    const auto step = ParseNumber(t[3], MaxCount);
    if (!w1 || !w2 || !step) return std::nullopt;
    m.Wins = {*w1, *w2};
    m.Step = *step;
    return m;
  }
  if (verb == "MOVED" || verb == "CURSOR") {
    m.Kind = verb == "MOVED" ? ServerKind::Moved : ServerKind::Cursor;
    if (n != 4 || !ParseSeat(t[1], 1, m.Seat) || !ParseCell(t[2], t[3], m.Col, m.Row))
      return std::nullopt;
    return m;
  }
  if (verb == "KEY") {
    m.Kind = ServerKind::Key;
    if (n != 3 || !ParseSeat(t[1], 1, m.Seat)) return std::nullopt;
    const auto byte = ParseNumber(t[2], 255);
    if (!byte) return std::nullopt;
    m.Byte = static_cast<uint8_t>(*byte);
    return m;
  }
  if (verb == "AWAY") return seatOnly(ServerKind::Away, 1);
  if (verb == "BACK") return seatOnly(ServerKind::Back, 1);
  if (verb == "QUIT") return seatOnly(ServerKind::Quit, 0);
  if (verb == "OVER") return only(ServerKind::Over);
  if (verb == "PONG") return only(ServerKind::Pong);
  if (verb == "ERROR") {
    m.Kind = ServerKind::Error;
    if (n < 2) return std::nullopt;
    bool known = false;
    for (const char* reason : ErrorReasons) known = known || t[1] == reason;
    if (!known) return std::nullopt;
    m.Reason = std::string(t[1]);
    // Only this reason carries a further token, the version number; with the others a third token
    // is refused.
    if (m.Reason == "version") {
      if (n != 3 || !ParseInt(t[2], 0, 999, m.Version)) return std::nullopt;
    } else if (n != 2) {
      return std::nullopt;
    }
    return m;
  }
  return std::nullopt;
}

}  // namespace

bool ValidSettings(const MatchSettings& s) {
  // Indexed by the game type, so the range test must come first in the condition below. Type 4,
  // for example, needs exactly 5 wins.
  constexpr int WinsByType[] = {0, 1, 1, 2, 5};
  if (s.GameType < 1 || s.GameType > 4 || s.WinsNeeded != WinsByType[s.GameType]) return false;
  const int limit = s.PointLimit;
  const bool limitOk = s.GameType == 1   ? (limit == 0 || limit == 2 || limit == 5 || limit == 10)
                       : s.GameType == 2 ? limit == 1
                                         : (limit >= 1 && limit <= 3);
  if (!limitOk) return false;
  if (s.BackgroundIndex < 1 || s.BackgroundIndex > 3) return false;
  if (s.GridColour < 0 || s.GridColour > 255) return false;
  if (s.GridColourChoice < 1 || s.GridColourChoice > 6) return false;
  if (s.ModuleIndex < 1 || s.ModuleIndex > 5) return false;
  for (const std::string& name : s.Names) {
    if (name.size() > MaxNameBytes) return false;
    // Control bytes are refused. The cast keeps bytes from 0x80 up, negative where char is signed,
    // from being taken for them.
    for (char c : name)
      if (static_cast<uint8_t>(c) < 0x20) return false;
  }
  return true;
}

// The record copies what it needs out of the tokens, so it may outlive the text.
std::optional<ClientMessage> ParseClientMessage(std::string_view text) {
  const auto tokens = Split(text);
  if (!tokens) return std::nullopt;
  return ParseClientTokens(*tokens);
}

std::optional<ServerMessage> ParseServerMessage(std::string_view text) {
  const auto tokens = Split(text);
  if (!tokens) return std::nullopt;
  return ParseServerTokens(*tokens);
}

// Values are written as they stand, without the range checks of parsing.
std::string FormatClientMessage(const ClientMessage& m) {
  const std::string version = std::to_string(m.Version);
  switch (m.Kind) {
    case ClientKind::Host: return "HOST " + version + FormatSettings(m.Settings);
    case ClientKind::Join:
      // Seat 0 is left out, since the parser refuses a written 0.
      return "JOIN " + version + ' ' + m.Code + (m.Seat ? ' ' + std::to_string(m.Seat) : "");
    case ClientKind::Move: return "MOVE " + Cell(m.Col, m.Row);
    case ClientKind::Cursor: return "CURSOR " + Cell(m.Col, m.Row);
    case ClientKind::Key: return "KEY " + std::to_string(m.Step) + ' ' + std::to_string(m.Byte);
    case ClientKind::Quit: return "QUIT";
    case ClientKind::Ping: return "PING";
  }
  // Reached only when Kind holds none of the enumerators; the empty text would be refused by
  // Split.
  return {};
}

std::string FormatServerMessage(const ServerMessage& m) {
  const std::string seat = std::to_string(m.Seat);
  switch (m.Kind) {
    case ServerKind::Hello: return "HELLO " + std::to_string(m.Version);
    case ServerKind::Room: return "ROOM " + m.Code;
    case ServerKind::Start: return "START " + seat + FormatSettings(m.Settings);
    case ServerKind::Resume:
      return "RESUME " + std::to_string(m.Wins[0]) + ' ' + std::to_string(m.Wins[1]) + ' ' +
             std::to_string(m.Step);
    case ServerKind::Moved: return "MOVED " + seat + ' ' + Cell(m.Col, m.Row);
    case ServerKind::Cursor: return "CURSOR " + seat + ' ' + Cell(m.Col, m.Row);
    case ServerKind::Key: return "KEY " + seat + ' ' + std::to_string(m.Byte);
    case ServerKind::Away: return "AWAY " + seat;
    case ServerKind::Back: return "BACK " + seat;
    case ServerKind::Quit: return "QUIT " + seat;
    case ServerKind::Over: return "OVER";
    case ServerKind::Error:
      return "ERROR " + m.Reason + (m.Reason == "version" ? ' ' + std::to_string(m.Version) : "");
    case ServerKind::Pong: return "PONG";
  }
  return {};
}

std::string FormatRoomCode(uint64_t bits) {
  std::string code;
  for (int i = 0; i < CodeCharacters; ++i) {
    // The shift goes from 60 down to 0 in steps of 5. At 60 only four bits remain, so the first
    // character is never above F.
    const auto value = (bits >> (60 - 5 * i)) & 31;
    if (i > 0 && i % 4 == 0) code += '-';
    code += CodeAlphabet[value];
  }
  return code;
}

std::optional<uint64_t> ParseRoomCode(std::string_view text) {
  uint64_t bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == '-') continue;
    // Upper case comes before the replacements below, so that o, i and l are covered too.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    int value = -1;
    for (int v = 0; v < 32; ++v)
      if (CodeAlphabet[v] == c) value = v;
    // Refuses a character outside the alphabet, such as U, and a fourteenth one before it could
    // shift the top bits out.
    if (value < 0 || count == CodeCharacters) return std::nullopt;
    // The first character carries the top 4 bits, every later one 5.
    if (count == 0 && value > 15) return std::nullopt;
    bits = count == 0 ? static_cast<uint64_t>(value) : (bits << 5) | static_cast<uint64_t>(value);
    ++count;
  }
  if (count != CodeCharacters) return std::nullopt;
  return bits;
}

}  // namespace net
