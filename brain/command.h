// The command reader of kivirivi-brain: one line of the engine-tournament protocol
// (START, RECTSTART, RESTART, BEGIN, TURN, BOARD ... DONE, TAKEBACK, INFO, END, ABOUT)
// into a command, or a reason why the line is not one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brain {

enum class Verb {
  Empty,      // a blank line: ignored
  Start,      // START size
  RectStart,  // RECTSTART width,height
  Restart,
  Begin,
  Turn,   // TURN x,y
  Board,  // BOARD, then position lines until DONE
  Done,
  Position,  // x,y,field (only between BOARD and DONE)
  Takeback,  // TAKEBACK x,y
  Info,      // INFO key value
  End,
  About,
  Unknown,  // a word the protocol does not have
  Malformed,
};

struct Command {
  brain::Verb Verb = brain::Verb::Empty;
  int X = 0, Y = 0;    // size, width and height, a cell
  int Field = 0;       // Position: 1 own, 2 the opponent's, 3 spent
  std::string Key;     // Info: the key, lower case
  std::string Value;   // Info: the value as written
  std::string Reason;  // Unknown, Malformed: what is wrong, for the ERROR or UNKNOWN line
};

// Lines longer than this are refused whole; nothing a manager sends comes near it.
constexpr std::size_t MaxLineLength = 1024;

// Words are matched without regard to letter case; separators are spaces and tabs, a
// trailing CR is dropped. Numbers are decimal, at most 9 digits.
Command ReadCommand(std::string_view line);

// "x,y" or "x,y,z": the numbers, or false when the text is not of that form.
bool ReadNumbers(std::string_view text, int* numbers, int count);

// An INFO value: a decimal number, signed or not, clamped to 32 bits as the protocol's values
// are; nothing when the text is not a number.
std::optional<int32_t> ReadInfoNumber(std::string_view text);

}  // namespace brain
