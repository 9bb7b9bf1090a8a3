// Text crosses the edges of the game (file names, the terminal) without losing a character.
#include <gtest/gtest.h>

#include <string>

#include "platform/short_text.h"

namespace {

TEST(Cp437Text, EveryByteSurvivesTheTripThroughUtf8) {
  std::string all;
  // The string starts with a zero byte, so the conversions have to go by length. The counter is an
  // int because an 8-bit one could never reach 256.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  std::string back;
  ASSERT_TRUE(cp437::FromUtf8(cp437::ToUtf8(all), back));
  EXPECT_EQ(back, all);
}

TEST(Cp437Text, FinnishLettersHaveTheirDosCodes) {
  const struct {
    const char* Utf8;
    int Code;
  } letters[] = {{"ä", 132}, {"ö", 148}, {"å", 134}, {"Ä", 142}, {"Ö", 153},
                 {"Å", 143}, {"░", 176}, {"═", 205}, {"█", 219}, {"·", 250}};
  for (const auto& letter : letters) {
    std::string bytes;
    ASSERT_TRUE(cp437::FromUtf8(letter.Utf8, bytes)) << letter.Utf8;
    ASSERT_EQ(bytes.size(), 1u) << letter.Utf8;
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), letter.Code) << letter.Utf8;
    EXPECT_EQ(cp437::ToUtf8(bytes), letter.Utf8);
  }
}

TEST(Cp437Text, ReadableLiteralsBecomeDosBytesAtCompileTime) {
  constexpr auto text = Cp437("Pelaaja sai pisteen! Äö");
  // The size counts DOS bytes: the text is 25 bytes in UTF-8 but 23 here, as Ä and ö shrink from
  // two bytes to one. Index 21 is therefore the Ä.
  static_assert(text.View().size() == 23);
  static_assert(static_cast<uint8_t>(text.View()[21]) == 142);
  EXPECT_EQ(ShortText(text).Utf8(), "Pelaaja sai pisteen! Äö");
}

TEST(Cp437Text, TextThatIsNotWellFormedUtf8IsRejected) {
  // In order: three overlong forms, a surrogate, a value past U+10FFFF, a lead byte UTF-8 never
  // uses, a cut sequence, a lone continuation byte and a lead byte followed by a plain character.
  for (const char* bad : {"\xC1\x81", "\xC0\x80", "\xE0\x80\x81", "\xED\xA0\x80",
                          "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xC3", "\x80", "a\xC3("}) {
    std::string bytes;
    EXPECT_FALSE(cp437::FromUtf8(bad, bytes)) << cp437::ToUtf8(bad);
  }
  // A bad byte is passed alone: the character after it still decodes.
  const std::string_view text = "\xC3(";
  std::size_t i = 0;
  // The call moves i on by one byte only, so the next call starts at the bracket.
  EXPECT_EQ(cp437::DecodeUtf8(text, i), U'\xFFFD');
  EXPECT_EQ(cp437::DecodeUtf8(text, i), U'(');
}

TEST(Cp437Text, CharacterWithoutADosCodeIsRejected) {
  std::string bytes;
  EXPECT_FALSE(cp437::FromUtf8("euro €", bytes));
  EXPECT_FALSE(cp437::FromUtf8("snowman ☃", bytes));
}

TEST(Cp437Text, LongTextIsCutAt255Characters) {
  ShortText text(std::string(250, 'a'));
  // Of the ten letters five still fit, since 250 + 5 = 255; the rest are dropped without an error.
  text.Append(std::string(10, 'b'));
  EXPECT_EQ(text.Length(), 255);
  EXPECT_EQ(text.At(255), 'b');
}

}  // namespace
