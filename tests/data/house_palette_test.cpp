#include "tools/makedata/house_palette.h"

#include <gtest/gtest.h>

#include "tests/support/contrast.h"

namespace {

struct Meaning {
  int Index;
  const char* Use;
  bool (*Holds)(DacColour);
};

bool IsBlack(DacColour c) { return c.Red == 0 && c.Green == 0 && c.Blue == 0; }
bool IsWhite(DacColour c) { return c.Red == 63 && c.Green == 63 && c.Blue == 63; }
bool IsRed(DacColour c) { return c.Red > 2 * c.Green && c.Red > 2 * c.Blue && c.Red > 40; }
bool IsGreen(DacColour c) { return c.Green > c.Red + 20 && c.Green > c.Blue + 20; }
bool IsBlue(DacColour c) { return c.Blue > 2 * c.Red && c.Blue > c.Green + 10; }
bool IsBrown(DacColour c) { return c.Red > c.Green && c.Green > c.Blue && c.Red < 50; }
bool IsBright(DacColour c) { return c.Red + c.Green + c.Blue > 140; }
// A neutral grey, darker than the pale texts it carries.
bool IsPanelGrey(DacColour c) {
  return c.Red + c.Green + c.Blue < 90 && c.Blue - c.Red < 8 && c.Red == c.Green;
}

TEST(HouseColourTable, GivesTheGamesFixedIndicesTheirColours) {
  const Meaning meanings[] = {
      {0, "cleared screen", IsBlack},
      {6, "menu lines", IsBright},
      {26, "panel", IsPanelGrey},
      {31, "black grid name", IsWhite},
      {39, "red grid", IsRed},
      {106, "green grid", IsGreen},
      {151, "blue grid", IsBlue},
      {216, "brown grid", IsBrown},
      {98, "noughts", IsGreen},
      {144, "crosses", IsBlue},
      {76, "cursor frame middle", IsBright},
  };
  for (const Meaning& m : meanings)
    EXPECT_TRUE(m.Holds(makedata::HousePalette()[m.Index])) << m.Index << " " << m.Use;
}

// The saver colours its stars by depth: 246 nearest, then 247, 146 and 150 farthest.
TEST(HouseColourTable, StarsDimFromNearToFarAndAllStandOutOnBlack) {
  const auto& table = makedata::HousePalette();
  const int nearToFar[] = {246, 247, 146, 150};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(nearToFar[k]);
    const DacColour star = table[nearToFar[k]];
    EXPECT_GE(Contrast(star, table[makedata::Black]), MinimumContrast);
    if (k > 0) {
      EXPECT_LT(RelativeLuminance(star), RelativeLuminance(table[nearToFar[k - 1]]));
    }
  }
}

// Texts shaded in a player's ramp (names, digits) lie on the panel grey, and the panel grey
// is itself the name of a grid colour written on black.
TEST(HouseColourTable, PanelGreyStandsOutOnBlackAndUnderEveryRowOfThePlayersShades) {
  const auto& table = makedata::HousePalette();
  EXPECT_GE(Contrast(table[makedata::PanelColour], table[makedata::Black]), MinimumContrast);
  for (int row = 0; row < 16; ++row) {
    SCOPED_TRACE(row);
    for (int first : {makedata::BlueFirst, makedata::GreenFirst})
      EXPECT_GE(Contrast(table[first + row], table[makedata::PanelColour]), MinimumContrast);
  }
}

// Shaded text runs down a ramp; the players' ramps and the cursor ramp must not fold back.
TEST(HouseColourTable, PlayerAndCursorRampsChangeSteadily) {
  struct RampCase {
    int First, Last;
    bool Darkening;
  };
  auto brightness = [](int i) {
    const DacColour c = makedata::HousePalette()[i];
    return c.Red + c.Green + c.Blue;
  };
  for (const RampCase r :
       {RampCase{144, 159, true}, RampCase{96, 111, true}, RampCase{70, 76, false}})
    for (int i = r.First; i < r.Last; ++i) {
      SCOPED_TRACE(i);
      if (r.Darkening)
        EXPECT_GE(brightness(i) + 6, brightness(i + 1));
      else
        EXPECT_LT(brightness(i), brightness(i + 1));
    }
}

}  // namespace
