/*
 * Turns one protocol line into a Command and keeps no state between calls. ReadCommand trims the
 * line, takes off its first word in lower case and hands the remaining text to Bare or
 * WithNumbers, depending on whether the keyword takes numbers. Failures come back as Commands too,
 * Malformed or Unknown with a Reason, so the caller needs only to look at Verb. ReadInfoNumber
 * stands apart with looser rules, for INFO values, which ReadCommand passes on as text.
 */
#include "brain/command.h"

#include <algorithm>
#include <cctype>

namespace brain {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The first word, and what follows it with the blanks between them skipped.
std::string_view SplitWord(std::string_view& text) {
  std::size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  const std::string_view word = text.substr(0, end);
  text = Trim(text.substr(end));
  return word;
}

std::string Lower(std::string_view word) {
  std::string lower(word);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool ReadNumber(std::string_view text, int& number) {
  text = Trim(text);
  // Nine digits reach at most 999999999, which fits an int, so the sum below cannot overflow.
  // Leading zeros count towards the nine.
  if (text.empty() || text.size() > 9) return false;
  number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  return true;
}

// The answer goes back on one line: whatever came in is shown in plain ASCII only.
std::string Printable(std::string_view text) {
  std::string shown(text);
  for (char& c : shown)
    if (c < ' ' || c > '~') c = '?';
  return shown;
}

Command Malformed(std::string reason) {
  Command c;
  c.Verb = Verb::Malformed;
  c.Reason = std::move(reason);
  return c;
}

Command WithNumbers(Verb verb, std::string_view args, int count, const char* form) {
  // Numbers the form does not have stay 0: "START 15" gives X 15, Y 0 and Field 0.
  int numbers[3] = {};
  if (!ReadNumbers(args, numbers, count)) return Malformed(std::string("expected ") + form);
  Command c;
  c.Verb = verb;
  c.X = numbers[0];
  c.Y = numbers[1];
  c.Field = numbers[2];
  return c;
}

Command Bare(Verb verb, std::string_view args, const char* word) {
  if (!args.empty()) return Malformed(std::string(word) + " takes no arguments");
  Command c;
  c.Verb = verb;
  return c;
}

}  // namespace

std::optional<int32_t> ReadInfoNumber(std::string_view text) {
  text = Trim(text);
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  // Past 2^31 every further digit only clamps, so the sum cannot overflow.
  constexpr int64_t Bound = int64_t{1} << 31;
  int64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = std::min(magnitude * 10 + (c - '0'), Bound);
  }
  // -2147483648 keeps its full magnitude, while 2147483648 is cut to 2147483647, the largest
  // int32_t.
  return static_cast<int32_t>(negative ? -magnitude : std::min(magnitude, Bound - 1));
}

bool ReadNumbers(std::string_view text, int* numbers, int count) {
  for (int i = 0; i < count; ++i) {
    // The last number takes all the text that is left, so a surplus comma fails there: with count
    // 2, "1,2,3" ends in "2,3", which is no number. On false, the array may already be partly
    // written.
    const std::size_t comma = i + 1 < count ? text.find(',') : std::string_view::npos;
    if (i + 1 < count && comma == std::string_view::npos) return false;
    if (!ReadNumber(text.substr(0, comma), numbers[i])) return false;
    if (comma != std::string_view::npos) text.remove_prefix(comma + 1);
  }
  return true;
}

Command ReadCommand(std::string_view line) {
  if (line.size() > MaxLineLength) return Malformed("line too long");
  std::string_view rest = Trim(line);
  if (rest.empty()) return {};
  // SplitWord shortens rest, so the whole trimmed line is kept here for position lines, which have
  // no keyword, and for showing an unknown word in its own letter case.
  const std::string_view first = rest;
  const std::string word = Lower(SplitWord(rest));
  if (word == "start") return WithNumbers(Verb::Start, rest, 1, "START size");
  if (word == "rectstart") return WithNumbers(Verb::RectStart, rest, 2, "RECTSTART width,height");
  if (word == "restart") return Bare(Verb::Restart, rest, "RESTART");
  if (word == "begin") return Bare(Verb::Begin, rest, "BEGIN");
  if (word == "turn") return WithNumbers(Verb::Turn, rest, 2, "TURN x,y");
  if (word == "takeback") return WithNumbers(Verb::Takeback, rest, 2, "TAKEBACK x,y");
  if (word == "board") return Bare(Verb::Board, rest, "BOARD");
  if (word == "done") return Bare(Verb::Done, rest, "DONE");
  if (word == "end") return Bare(Verb::End, rest, "END");
  if (word == "about") return Bare(Verb::About, rest, "ABOUT");
  if (word == "info") {
    Command c;
    c.Verb = Verb::Info;
    c.Key = Lower(SplitWord(rest));
    c.Value = std::string(rest);
    return c;
  }
  // The whole line is parsed, not just the word, so "7, 7, 1" works although its first word is
  // "7,".
  if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0])))
    return WithNumbers(Verb::Position, first, 3, "x,y,field");
  Command c;
  c.Verb = Verb::Unknown;
  // Lower changes no lengths, so the size of word also measures the original at the start of
  // first.
  const std::size_t shown = std::min<std::size_t>(word.size(), 32);
  c.Reason = "unknown command " + Printable(first.substr(0, shown));
  return c;
}

}  // namespace brain
