/*
 * Feeds single protocol lines to ReadCommand and compares the verb, numbers, key, value and reason
 * of the Command that comes back. Each test walks a table of cases in one loop, so another line to
 * check needs just another row. The numbers inside INFO values are read by a separate function,
 * ReadInfoNumber, and have their own table at the end.
 */
#include "brain/command.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

using brain::Command;
using brain::ReadCommand;
using brain::Verb;

TEST(CommandReader, ReadsEveryCommandOfTheProtocolWithItsNumbers) {
  struct Case {
    std::string Line;
    Verb Expected;
    int X, Y, Field;
  };
  // Verbs match in either case, and blanks, tabs and a trailing carriage return do not count.
  // Numbers that a verb does not carry must come back as 0.
  for (const Case& c : {
           Case{"START 20", Verb::Start, 20, 0, 0},
           Case{"start 15\r", Verb::Start, 15, 0, 0},
           Case{"RECTSTART 33,24", Verb::RectStart, 33, 24, 0},
           Case{"RESTART", Verb::Restart, 0, 0, 0},
           Case{"BEGIN", Verb::Begin, 0, 0, 0},
           Case{"TURN 10,3", Verb::Turn, 10, 3, 0},
           Case{"  TURN\t7, 8 ", Verb::Turn, 7, 8, 0},
           Case{"TAKEBACK 0,0", Verb::Takeback, 0, 0, 0},
           Case{"BOARD", Verb::Board, 0, 0, 0},
           Case{"32,23,3", Verb::Position, 32, 23, 3},
           Case{"DONE", Verb::Done, 0, 0, 0},
           Case{"END", Verb::End, 0, 0, 0},
           Case{"ABOUT", Verb::About, 0, 0, 0},
           Case{"", Verb::Empty, 0, 0, 0},
           Case{" \r", Verb::Empty, 0, 0, 0},
       }) {
    SCOPED_TRACE(c.Line);
    const Command command = ReadCommand(c.Line);
    EXPECT_EQ(command.Verb, c.Expected);
    EXPECT_EQ(command.X, c.X);
    EXPECT_EQ(command.Y, c.Y);
    EXPECT_EQ(command.Field, c.Field);
  }
}

TEST(CommandReader, InfoKeepsItsKeyInLowerCaseAndTheValueAsWritten) {
  const Command c = ReadCommand("INFO Kivirivi_Score 3,1");
  EXPECT_EQ(c.Verb, Verb::Info);
  EXPECT_EQ(c.Key, "kivirivi_score");
  EXPECT_EQ(c.Value, "3,1");
  // The value runs to the end of the line, so the blank inside the path does not cut it.
  EXPECT_EQ(ReadCommand("INFO folder C:\\My Games\\kr").Value, "C:\\My Games\\kr");
}

TEST(CommandReader, RefusesMalformedLinesWithAReason) {
  struct Case {
    std::string Line;
    Verb Expected;
    std::string Reason;
  };
  // START 1234567890 is refused although it would fit a 32-bit int. An unknown verb is quoted up
  // to the first blank, with unprintable bytes shown as question marks.
  for (const Case& c : {
           Case{"START", Verb::Malformed, "expected START size"},
           Case{"START -5", Verb::Malformed, "expected START size"},
           Case{"START 1234567890", Verb::Malformed, "expected START size"},
           Case{"RECTSTART 33", Verb::Malformed, "expected RECTSTART width,height"},
           Case{"TURN 1,2,3", Verb::Malformed, "expected TURN x,y"},
           Case{"TURN a,b", Verb::Malformed, "expected TURN x,y"},
           Case{"TURN 1,", Verb::Malformed, "expected TURN x,y"},
           Case{"1,2", Verb::Malformed, "expected x,y,field"},
           Case{"BEGIN now", Verb::Malformed, "BEGIN takes no arguments"},
           Case{"INFO", Verb::Info, ""},  // nothing to use, and never answered
           Case{std::string(brain::MaxLineLength + 1, 'A'), Verb::Malformed, "line too long"},
           Case{"PLAY 1,1", Verb::Unknown, "unknown command PLAY"},
           Case{"sw\x01p\xff x", Verb::Unknown, "unknown command sw?p?"},
       }) {
    // One case is longer than MaxLineLength, so the trace is cut to 40 characters.
    SCOPED_TRACE(c.Line.substr(0, 40));
    const Command command = ReadCommand(c.Line);
    EXPECT_EQ(command.Verb, c.Expected);
    EXPECT_EQ(command.Reason, c.Reason);
  }
}

TEST(CommandReader, InfoNumbersAreSigned32BitAndClampedAnythingElseIsNone) {
  struct Case {
    const char* Text;
    std::optional<int32_t> Number;
  };
  // Digits beyond the range stop at the nearest limit, but text that is not wholly one number
  // gives none: "12 13" is not read as 12. The minimum is written as a subtraction because
  // 2147483648 does not fit an int.
  for (const Case& c : {
           Case{"2147483647", 2147483647},
           Case{"2147483648", 2147483647},
           Case{"99999999999999999999999999", 2147483647},
           Case{"1073741824", 1073741824},
           Case{"-2147483648", -2147483647 - 1},
           Case{"-99999999999", -2147483647 - 1},
           Case{"+15", 15},
           Case{" 0 ", 0},
           Case{"-0", 0},
           Case{"", std::nullopt},
           Case{"-", std::nullopt},
           Case{"1e3", std::nullopt},
           Case{"12 13", std::nullopt},
           Case{"--1", std::nullopt},
           Case{"0x10", std::nullopt},
       }) {
    SCOPED_TRACE(c.Text);
    // An empty optional differs from 0, so unreadable text cannot pass for a zero.
    EXPECT_EQ(brain::ReadInfoNumber(c.Text), c.Number);
  }
}

}  // namespace
