#include <gtest/gtest.h>

#include "tools/makedata/house_palette.h"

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
bool IsDarkGrey(DacColour c) { return c.Red + c.Green + c.Blue < 60 && c.Blue - c.Red < 8; }

TEST(HouseColourTable, GivesTheGamesFixedIndicesTheirColours) {
  const Meaning meanings[] = {
      {0, "cleared screen", IsBlack},     {6, "menu lines", IsBright},
      {26, "panel", IsDarkGrey},          {31, "black grid name", IsWhite},
      {39, "red grid", IsRed},            {106, "green grid", IsGreen},
      {151, "blue grid", IsBlue},         {216, "brown grid", IsBrown},
      {98, "noughts", IsGreen},           {144, "crosses", IsBlue},
      {76, "cursor frame middle", IsBright},
  };
  for (const Meaning& m : meanings)
    EXPECT_TRUE(m.Holds(makedata::HousePalette()[m.Index])) << m.Index << " " << m.Use;
}

TEST(HouseColourTable, StarsDimFromNearToFar) {
  auto brightness = [](int i) {
    const DacColour c = makedata::HousePalette()[i];
    return c.Red + c.Green + c.Blue;
  };
  const int nearToFar[] = {146, 150, 246, 247};
  for (int k = 0; k + 1 < 4; ++k) EXPECT_GT(brightness(nearToFar[k]), brightness(nearToFar[k + 1]));
  EXPECT_GT(brightness(247), 30);  // still visible on black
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
  for (const RampCase r : {RampCase{144, 159, true}, RampCase{96, 111, true}, RampCase{70, 76, false}})
    for (int i = r.First; i < r.Last; ++i) {
      SCOPED_TRACE(i);
      if (r.Darkening)
        EXPECT_GE(brightness(i) + 6, brightness(i + 1));
      else
        EXPECT_LT(brightness(i), brightness(i + 1));
    }
}

}  // namespace
