// The adapter's fonts draw the CP437 characters the game's texts are stored in.
#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"

namespace {

std::vector<int> Glyph(const uint8_t* table, int rows, int code) {
  return {table + code * rows, table + (code + 1) * rows};
}

struct KnownGlyph {
  int Code;
  std::vector<int> Rows;
};

TEST(Fonts, Font8x8DrawsKnownCharacters) {
  const KnownGlyph known[] = {
      {'A', {0x38, 0x6C, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0x00}},
      {132, {0xC6, 0x00, 0x78, 0x0C, 0x7C, 0xCC, 0x76, 0x00}},  // ä
      {153, {0xC6, 0x38, 0x6C, 0xC6, 0xC6, 0x6C, 0x38, 0x00}},  // Ö
      {143, {0x38, 0x6C, 0x7C, 0xC6, 0xFE, 0xC6, 0xC6, 0x00}},  // Å
      {155, {0x18, 0x18, 0x7E, 0xC0, 0xC0, 0x7E, 0x18, 0x18}},  // ¢, not CP865's ø
      {157, {0x66, 0x66, 0x3C, 0x7E, 0x18, 0x7E, 0x18, 0x18}},  // ¥, not Ø
      {175, {0x00, 0xCC, 0x66, 0x33, 0x66, 0xCC, 0x00, 0x00}},  // », not ¤
      {206, {0x36, 0x36, 0xF7, 0x00, 0xF7, 0x36, 0x36, 0x36}},  // ╬
      {219, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // █
      {223, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}},  // ▀
  };
  for (const auto& glyph : known)
    EXPECT_EQ(Glyph(Font8x8Table(), 8, glyph.Code), glyph.Rows) << "character " << glyph.Code;
}

TEST(Fonts, Font8x16DrawsKnownCharacters) {
  const KnownGlyph known[] = {
      {'A', {0, 0, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0, 0, 0, 0}},
      {132, {0, 0, 0xCC, 0, 0, 0x78, 0x0C, 0x7C, 0xCC, 0xCC, 0xCC, 0x76, 0, 0, 0, 0}},        // ä
      {134, {0, 0x38, 0x6C, 0x38, 0, 0x78, 0x0C, 0x7C, 0xCC, 0xCC, 0xCC, 0x76, 0, 0, 0, 0}},  // å
      {196, {0, 0, 0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}},                             // ─
      {220, {0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},     // ▄
  };
  for (const auto& glyph : known)
    EXPECT_EQ(Glyph(Font8x16Table(), 16, glyph.Code), glyph.Rows) << "character " << glyph.Code;
}

TEST(Fonts, BlankCodesAreEmptyAndEveryVisibleCharacterHasInk) {
  for (const auto& [table, rows] : {std::pair{Font8x8Table(), 8}, {Font8x16Table(), 16}}) {
    for (int code : {0, 32, 255}) EXPECT_EQ(Glyph(table, rows, code), std::vector<int>(rows, 0));
    for (int code = 1; code < 256; ++code) {
      if (code == ' ' || code == 255) continue;
      const auto glyph = Glyph(table, rows, code);
      EXPECT_NE(glyph, std::vector<int>(rows, 0)) << rows << "-row font, character " << code;
    }
  }
}

}  // namespace
