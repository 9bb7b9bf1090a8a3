#include "graphics/text.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/scripted/scripted.h"
#include "tests/graphics/guarded_plane.h"

namespace {

constexpr uint8_t Untouched = 0xEE;

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scripted::Reset();
    InitGraphics();
    InitText();
    SetTextColour(15);
  }

  // Every pixel of the glyph box: its row's colour where the font has a bit, else untouched.
  void ExpectGlyph(uint8_t ch, int x, int y, FontKind kind, const std::vector<int>& rowColours) {
    const int height = kind == Font8x16 ? 16 : 8;
    const uint8_t* glyph = (kind == Font8x16 ? Font8x16Table() : Font8x8Table()) + ch * height;
    int inked = 0;
    for (int j = 0; j < height; ++j)
      for (int i = 0; i < 8; ++i) {
        const bool set = glyph[j] & (0x80 >> i);
        inked += set;
        ASSERT_EQ(plane.At(x + i, y + j), set ? rowColours[j] : Untouched)
            << "glyph " << int(ch) << " column " << i << " row " << j;
      }
    EXPECT_GT(inked, 4) << "glyph " << int(ch) << " is blank in the font";
  }

  int InkedPixels() {
    int n = 0;
    for (int i = 0; i < PlaneSize; ++i) n += plane.Plane()[i] != Untouched;
    return n;
  }

  GuardedPlane plane{Untouched};
};

std::vector<int> Entries() { return std::vector<int>(RowColours, RowColours + 16); }

TEST_F(TextTest, GradientsShadeFromFirstTowardsLastRoundingHalvesToEven) {
  struct Case {
    int First, Last;
    std::vector<int> Expected;
  };
  const Case cases[] = {
      {144, 159, {144, 145, 146, 147, 148, 149, 150, 151, 152, 152, 153, 154, 155, 156, 157, 158}},
      {96, 111, {96, 97, 98, 99, 100, 101, 102, 103, 104, 104, 105, 106, 107, 108, 109, 110}},
      {145, 160, {145, 146, 147, 148, 149, 150, 151, 152, 152, 153, 154, 155, 156, 157, 158, 159}},
      {0, 255, {0, 16, 32, 48, 64, 80, 96, 112, 128, 143, 159, 175, 191, 207, 223, 239}},
      {200, 100, {200, 194, 188, 181, 175, 169, 162, 156, 150, 144, 138, 131, 125, 119, 112, 106}},
      {30, 30, std::vector<int>(16, 30)},
  };
  for (const Case& c : cases) {
    SetTextGradient(c.First, c.Last);
    EXPECT_EQ(Entries(), c.Expected) << c.First << " to " << c.Last;
  }
  SetTextColour(26);
  EXPECT_EQ(Entries(), std::vector<int>(16, 26));
}

TEST_F(TextTest, SmallFontDrawsGlyphBitsSideBySideInEveryOtherGradientEntry) {
  SetTextPos(40, 50);
  SetTextGradient(144, 159);
  DrawText(Cp437("Aä"), Font8x8, plane.Plane());
  const std::vector<int> shade = {144, 146, 148, 150, 152, 153, 155, 157};
  ExpectGlyph('A', 40, 50, Font8x8, shade);
  ExpectGlyph(132, 48, 50, Font8x8, shade);
  int inked = 0;
  for (int y = 50; y < 58; ++y)
    for (int x = 40; x < 56; ++x) inked += plane.At(x, y) != Untouched;
  EXPECT_EQ(InkedPixels(), inked);  // nothing outside the two glyph boxes
  EXPECT_EQ(TextPos.X, 40);
  EXPECT_EQ(TextPos.Y, 58);
}

TEST_F(TextTest, LargeFontUsesSixteenRowsEachWithItsOwnEntry) {
  SetTextPos(100, 20);
  SetTextGradient(96, 111);
  DrawText(Cp437("Ö"), Font8x16, plane.Plane());
  ExpectGlyph(153, 100, 20, Font8x16, Entries());
  EXPECT_EQ(TextPos.Y, 36);
}

TEST_F(TextTest, ConsecutiveTextsFormAColumnOfLines) {
  SetTextPos(16, 30);
  SetTextColour(6);
  DrawText(Cp437("A"), Font8x8, plane.Plane());
  DrawText(Cp437("A"), Font8x8, plane.Plane());
  DrawText(Cp437(""), Font8x8, plane.Plane());
  EXPECT_EQ(TextPos.X, 16);
  EXPECT_EQ(TextPos.Y, 46);
  const std::vector<int> plain(16, 6);
  ExpectGlyph('A', 16, 30, Font8x8, plain);
  ExpectGlyph('A', 16, 38, Font8x8, plain);
}

TEST_F(TextTest, EmptyTextDrawsNothingAndStaysPut) {
  SetTextPos(5, 7);
  DrawText(Cp437(""), Font8x16, plane.Plane());
  EXPECT_EQ(InkedPixels(), 0);
  EXPECT_EQ(TextPos.X, 5);
  EXPECT_EQ(TextPos.Y, 7);
}

TEST_F(TextTest, RepaintingTextInPanelColourHidesItsBitsAndLeavesTheRest) {
  SetTextPos(25, 68);
  SetTextGradient(144, 159);
  DrawText(Cp437("7"), Font8x8, plane.Plane());
  SetTextPos(25, 68);
  SetTextColour(26);
  DrawText(Cp437("7"), Font8x8, plane.Plane());
  ExpectGlyph('7', 25, 68, Font8x8, std::vector<int>(16, 26));
}

TEST_F(TextTest, TextRunningOffThePlaneIsNotWrittenOutsideIt) {
  SetTextPos(312, 190);
  DrawText(Cp437("██"), Font8x16, plane.Plane());
  EXPECT_TRUE(plane.GuardsIntact());
  EXPECT_EQ(plane.At(319, 199), 15);
}

}  // namespace
