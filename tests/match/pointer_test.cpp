#include "pointer/pointer.h"

#include <gtest/gtest.h>

#include "platform/scripted/scripted.h"
#include "pointer/mouse.h"
#include "tests/match/match_fixture.h"

namespace {

using PointerTest = MatchFixture;

struct ClampCase {
  int MouseX, MouseY;
  int PointerX, PointerY;
  int Col, Row;
};

TEST_F(PointerTest, ThePointerIsHeldInsideTheGridAndNamesTheCellUnderIt) {
  const ClampCase cases[] = {
      {0, 0, 63, 29, 10, 5},        {319, 199, 259, 173, 42, 28}, {62, 100, 63, 100, 10, 16},
      {260, 174, 259, 173, 42, 28}, {160, 29, 160, 29, 26, 5},    {160, 30, 160, 30, 26, 5},
      {160, 35, 160, 35, 26, 5},    {160, 36, 160, 36, 26, 6},    {67, 100, 67, 100, 10, 16},
      {68, 100, 68, 100, 11, 16},   {254, 168, 254, 168, 42, 28}, {253, 167, 253, 167, 41, 27},
      {65535, 50, 259, 50, 42, 8},
  };
  for (const ClampCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.MouseX << "," << c.MouseY);
    scripted::SetMouse(c.MouseX, c.MouseY);
    UpdatePointer();
    EXPECT_EQ(MatchState.PointerX, c.PointerX);
    EXPECT_EQ(MatchState.PointerY, c.PointerY);
    EXPECT_EQ(GetMouseX(), c.PointerX);  // the driver is moved back, too
    EXPECT_EQ(GetMouseY(), c.PointerY);
    EXPECT_EQ(MatchState.CursorCol, c.Col);
    EXPECT_EQ(MatchState.CursorRow, c.Row);
  }
}

TEST_F(PointerTest, TheFirstUpdateCountsAsMovementAndStillnessCountsUpToTheSaver) {
  MatchState.IdleCounter = 77;
  scripted::SetMouse(160, 100);
  UpdatePointer();
  EXPECT_TRUE(MatchState.PointerMoved);
  EXPECT_EQ(MatchState.IdleCounter, 0);
  for (int pass = 1; pass <= 3000; ++pass) UpdatePointer();
  EXPECT_FALSE(MatchState.PointerMoved);
  EXPECT_EQ(MatchState.IdleCounter, 3000);
  scripted::SetMouse(161, 100);
  UpdatePointer();
  EXPECT_TRUE(MatchState.PointerMoved);
  EXPECT_EQ(MatchState.IdleCounter, 0);
}

TEST_F(PointerTest, TheIdleCountWrapsFrom65535ToZero) {
  scripted::SetMouse(160, 100);
  UpdatePointer();
  MatchState.IdleCounter = 65535;
  UpdatePointer();
  EXPECT_EQ(MatchState.IdleCounter, 0);
  EXPECT_FALSE(MatchState.PointerMoved);
}

TEST_F(PointerTest, PushingAgainstAnEdgeCountsAsMovementEveryPass) {
  scripted::SetMouse(63, 100);
  UpdatePointer();
  for (int pass = 0; pass < 3; ++pass) {
    scripted::SetMouse(50, 100);
    UpdatePointer();
    EXPECT_TRUE(MatchState.PointerMoved);
    EXPECT_EQ(MatchState.PointerX, 63);
  }
}

TEST_F(PointerTest, ThePointerLeavesNoTraceAndItsTransparentPixelsAreNotDrawn) {
  for (int i = 0; i < PlaneSize; ++i) BackScreen[i] = static_cast<uint8_t>(i % 7);
  CopySurface(BackScreen, VisibleScreen);
  scripted::SetMouse(259, 173);  // reaches into the message bar
  UpdatePointer();
  DrawPointer(VisibleScreen);
  int drawn = 0;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 16; ++j) {
      const uint8_t seen = VisibleScreen[(173 + j) * ScreenWidth + 259 + i];
      const uint8_t under = BackScreen[(173 + j) * ScreenWidth + 259 + i];
      EXPECT_EQ(seen, PointerBitmap[i][j] == TransparentPixel ? under : PointerColour);
      drawn += seen == PointerColour;
    }
  EXPECT_GT(drawn, 20);
  ErasePointer();
  EXPECT_EQ(Region(VisibleScreen, 0, 0, 319, 199), Region(BackScreen, 0, 0, 319, 199));
}

// What only the visible screen got under the pointer's block (a score, a star) is put back
// from BackScreen too, under its transparent pixels as well as under the arrow.
TEST_F(PointerTest, ErasingRestoresTheWholeTenBySixteenBlockFromTheBackScreen) {
  for (int i = 0; i < PlaneSize; ++i) BackScreen[i] = static_cast<uint8_t>(i % 7);
  CopySurface(BackScreen, VisibleScreen);
  scripted::SetMouse(120, 60);
  UpdatePointer();
  DrawPointer(VisibleScreen);
  for (int y = 50; y < 90; ++y)
    for (int x = 110; x < 140; ++x) VisibleScreen[y * ScreenWidth + x] = 99;
  ErasePointer();
  for (int y = 50; y < 90; ++y)
    for (int x = 110; x < 140; ++x) {
      const bool inBlock = x >= 120 && x < 130 && y >= 60 && y < 76;
      ASSERT_EQ(VisibleScreen[y * ScreenWidth + x], inBlock ? BackScreen[y * ScreenWidth + x] : 99)
          << x << "," << y;
    }
}

TEST_F(PointerTest, TheCursorFrameIsTwentyFourPixelsBrightestAtTheSideMiddles) {
  ClearSurface(9, VisibleScreen);
  MatchState.CursorCol = 20;
  MatchState.CursorRow = 10;
  DrawCursorFrame(VisibleScreen);
  const int left = 121, top = 59;  // 6 n + 1, 6 m - 1
  const uint8_t side[7] = {70, 72, 74, 76, 74, 72, 70};
  int changed = 0;
  for (int i = 0; i < PlaneSize; ++i) changed += VisibleScreen[i] != 9;
  EXPECT_EQ(changed, 24);
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(VisibleScreen[top * ScreenWidth + left + k], side[k]);
    EXPECT_EQ(VisibleScreen[(top + 6) * ScreenWidth + left + k], side[k]);
    EXPECT_EQ(VisibleScreen[(top + k) * ScreenWidth + left], side[k]);
    EXPECT_EQ(VisibleScreen[(top + k) * ScreenWidth + left + 6], side[k]);
  }
  MatchState.GridColour = 39;
  EraseCursorFrame(VisibleScreen);
  changed = 0;
  for (int i = 0; i < PlaneSize; ++i) changed += VisibleScreen[i] == 39;
  EXPECT_EQ(changed, 24);
  EXPECT_EQ(VisibleScreen[(top + 3) * ScreenWidth + left + 6], 39);
}

// ---- StartMouse ----

class StartMouseTest : public MatchFixture {
 protected:
  int Run() {
    return scripted::RunProgram([] {
      StartMouse();
      EndProgram(0);
    });
  }
  std::vector<std::string> Lines() { return scripted::Transcript(); }
};

TEST_F(StartMouseTest, AFoundDriverIsSetUpAndThePointerReadColumnByColumn) {
  std::vector<uint8_t> file(170, TransparentPixel);
  file[16] = 7;
  WriteFile("mouse.crs", file);  // longer than 160 bytes: the rest is not read
  MatchState.PointerVisible = false;
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Etsitään hiiriajuria...Löytyi",
                                               "Asetetaan hiiren asetukset...Tehty",
                                               "Luetaan mouse.crs...Tehty"}));
  const auto settings = scripted::MouseSettings();
  EXPECT_EQ(settings.Threshold, 30);
  EXPECT_EQ(settings.Vertical, 30);
  EXPECT_EQ(settings.RatioH, 60);
  EXPECT_EQ(settings.RatioV, 20);
  EXPECT_EQ(GetMouseX(), 160);
  EXPECT_EQ(GetMouseY(), 100);
  EXPECT_TRUE(MatchState.PointerVisible);
  int opaque = 0;
  for (auto& column : PointerBitmap)
    for (uint8_t p : column) opaque += p != TransparentPixel;
  EXPECT_EQ(opaque, 1);
  EXPECT_EQ(PointerBitmap[1][0], 7);
}

TEST_F(StartMouseTest, WithoutADriverTheStartStopsAfterItsFirstLine) {
  scripted::SetMouseDriverPresent(false);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Etsitään hiiriajuria...Ei löytynyt"}));
  EXPECT_EQ(scripted::MouseSettings().RatioH, 0);
}

TEST_F(StartMouseTest, AMissingPointerFileStopsTheStart) {
  std::filesystem::remove("mouse.crs");
  EXPECT_EQ(Run(), 1);
  ASSERT_EQ(Lines().size(), 3u);
  EXPECT_EQ(Lines()[2], "Luetaan mouse.crs...Ei löytynyt");
}

TEST_F(StartMouseTest, AShortPointerFileIsAnErrorExit) {
  WriteFile("mouse.crs", std::vector<uint8_t>(159, 1));
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(Lines().back(), "Luetaan mouse.crs...");
}

}  // namespace
