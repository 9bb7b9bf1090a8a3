// Text bound for a terminal, a pipe or standard error shows control bytes and broken
// UTF-8 instead of passing them on.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/platform.h"

namespace {

struct Case {
  const char* What;
  std::string Raw;
  std::string Shown;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.What; }

class PrintableTest : public ::testing::TestWithParam<Case> {};

TEST_P(PrintableTest, ShowsEveryByteVisibly) {
  EXPECT_EQ(Printable(GetParam().Raw), GetParam().Shown) << GetParam().What;
}

INSTANTIATE_TEST_SUITE_P(
    Names, PrintableTest,
    ::testing::Values(
        Case{"plain text and Finnish letters pass", "Ei löytynyt KIVI.PCX", "Ei löytynyt KIVI.PCX"},
        Case{"a box-drawing glyph passes", "\u2554\u2550", "\u2554\u2550"},
        Case{"a newline would split the line", "A\nB.MOD", "A\\nB.MOD"},
        Case{"tab and carriage return", "a\tb\rc", "a\\tb\\rc"},
        Case{"a title escape", "\x1b]0;x\x07", "\\x1b]0;x\\x07"},
        Case{"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        Case{"a C1 control code point",
             "\xc2\x9b"
             "2J",
             "\\u009b2J"},
        Case{"a lone continuation byte", "a\x80z", "a\\x80z"},
        Case{"a cut sequence at the end", "a\xc3", "a\\xc3"},
        Case{"a cut sequence before text", "\xe2\x95z", "\\xe2\\x95z"},
        Case{"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
        Case{"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        Case{"above U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        Case{"a four-byte character passes", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"}));

}  // namespace
