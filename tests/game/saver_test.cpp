#include "saver/saver.h"

#include <random>
#include <set>

#include "game/startup.h"
#include "graphics/surface.h"
#include "graphics/text.h"
#include "match/match_state.h"
#include "pointer/mouse.h"
#include "pointer/pointer.h"
#include "tests/game/shell_fixture.h"

namespace {

constexpr uint8_t InertKey = 'o';
const std::set<uint8_t> StarColours = {150, 146, 247, 246};

Bytes Screen() { return Bytes(VisibleScreen, VisibleScreen + PlaneSize); }
Bytes Rows(int first, int last) {
  return Bytes(VisibleScreen + first * ScreenWidth, VisibleScreen + (last + 1) * ScreenWidth);
}

// A play screen stand-in, the mouse at rest: the saver run on its own.
class SaverTest : public ShellTest {
 protected:
  SaverTest() {
    Directory.WriteStandardSet();
    InitGraphics();
    InitText();
    SetStartValues();
    StartMouse();
    PrepareBackScreen();
    SetVideoMode(GraphicsMode);
    std::mt19937 random(11);
    for (int i = 0; i < PlaneSize; ++i) VisibleScreen[i] = static_cast<uint8_t>(random());
    Before = Screen();
    UpdatePointer();
    scripted::SetFrameLimit(3000);
  }
  Bytes Before;
};

TEST_F(SaverTest, OnlyAMovementOrAKeyEndsItAndThePlayScreenComesBack) {
  struct Case {
    const char* What;
    std::function<void()> Input;
    int KeysLeft;  // bytes still waiting after the saver
  };
  const std::vector<Case> cases = {
      {"mouse movement", [] { scripted::SetMouse(170, 100); }, 0},
      {"a letter", [] { scripted::PressKey('D'); }, 0},
      {"an arrow leaves its scan code", [] { scripted::PressExtended(72); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    std::copy(Before.begin(), Before.end(), VisibleScreen);
    scripted::SetMouse(160, 100);
    UpdatePointer();
    const uint64_t start = scripted::Frame();
    scripted::At(start + 20, [] { scripted::SetButtons(1); });
    scripted::At(start + 40, [] { scripted::SetButtons(0); });
    scripted::At(start + 200, c.Input);
    MatchState.IdleCounter = 3000;
    RunScreenSaver();
    EXPECT_GE(scripted::Frame(), start + 200) << "ended before the input";
    EXPECT_LE(scripted::Frame(), start + 202);
    EXPECT_EQ(Screen(), Before);
    EXPECT_EQ(MatchState.LastKey, InertKey);
    EXPECT_EQ(MatchState.IdleCounter, 0);
    const bool byteWaiting = c.KeysLeft > 0;
    EXPECT_EQ(KeyWaiting(), byteWaiting);
    if (byteWaiting) {
      EXPECT_EQ(ReadKeyByte(), 72);
    }
  }
}

TEST_F(SaverTest, StarsFlyBelowTheTitleRowsOnABlackScreen) {
  Bytes titleRows;
  int frames = 0, starsSeen = 0;
  scripted::OnEveryFrame([&](uint64_t) {
    if (MatchState.LastKey != InertKey) return;  // the saver's first clear
    ++frames;
    if (titleRows.empty()) titleRows = Rows(0, 9);
    EXPECT_EQ(Rows(0, 9), titleRows) << "a star in the title rows";
    for (uint8_t pixel : Rows(10, 199)) {
      if (pixel == 0) continue;
      ++starsSeen;
      ASSERT_TRUE(StarColours.count(pixel)) << int{pixel};
    }
  });
  scripted::At(scripted::Frame() + 500, [] { scripted::PressKey(' '); });
  RunScreenSaver();
  EXPECT_GT(frames, 400);
  EXPECT_GT(starsSeen, 100 * frames);
  // The title stands in rows 1 to 8 only, in player 1's colours.
  EXPECT_EQ(Bytes(titleRows.begin(), titleRows.begin() + ScreenWidth), Bytes(ScreenWidth, 0));
  EXPECT_EQ(Bytes(titleRows.end() - ScreenWidth, titleRows.end()), Bytes(ScreenWidth, 0));
  int titlePixels = 0;
  for (uint8_t pixel : titleRows) {
    if (pixel == 0) continue;
    ++titlePixels;
    EXPECT_GE(pixel, 144);
    EXPECT_LE(pixel, 159);
  }
  EXPECT_GT(titlePixels, 200);
}

TEST_F(SaverTest, StarsProjectWithTruncatingDivisionAndShowFromRowTen) {
  struct Case {
    Star S;
    bool Shown;
    int X, Y;
    uint8_t Colour;
  };
  const std::vector<Case> cases = {
      {{2, 50, 1}, false, 416, 6500, 0},     // far off to the right
      {{-1, 50, 400}, true, 160, 116, 150},  // -128 / 400 truncates to 0
      {{-150, -99, 200}, true, 64, 37, 247},
      {{-90, -90, 128}, true, 70, 10, 247},  // the first row a star may use
      {{90, -91, 128}, false, 250, 9, 0},
      {{159, 99, 250}, true, 241, 150, 146},
      {{7, 3, 99}, true, 169, 103, 246},
  };
  ClearSurface(0, VisibleScreen);
  for (int i = 1; i <= StarCount; ++i) Stars[i] = {159, 99, 1};  // all off the screen
  for (std::size_t i = 0; i < cases.size(); ++i) Stars[i + 1] = cases[i].S;
  DrawStars();
  Bytes expected(PlaneSize, 0);
  for (const Case& c : cases)
    if (c.Shown) expected[c.Y * ScreenWidth + c.X] = c.Colour;
  EXPECT_EQ(Screen(), expected);
  EraseStars();
  EXPECT_EQ(Screen(), Bytes(PlaneSize, 0));
}

TEST_F(SaverTest, EveryDepthHasOneStarAndTheFieldRepeatsEvery400Moves) {
  InitStars();
  for (int i = 1; i <= StarCount; ++i) {
    ASSERT_EQ(Stars[i].Depth, i);
    ASSERT_NE(Stars[i].OffsetX, 0);
    ASSERT_NE(Stars[i].OffsetY, 0);
    ASSERT_GE(Stars[i].OffsetX, -160);
    ASSERT_LE(Stars[i].OffsetX, 159);
    ASSERT_GE(Stars[i].OffsetY, -100);
    ASSERT_LE(Stars[i].OffsetY, 99);
  }
  MoveStars();
  EXPECT_EQ(Stars[1].Depth, 400);
  EXPECT_EQ(Stars[2].Depth, 1);
  for (int k = 1; k < 400; ++k) MoveStars();
  for (int i = 1; i <= StarCount; ++i) ASSERT_EQ(Stars[i].Depth, i);
}

// The whole program: a practice game left alone until the saver comes.
TEST(SaverInPlayTest, StartsAt3000IdlePassesAndAnArrowThatEndsItMovesTheCursor) {
  scripted::Reset();
  WorkingDirectory directory;
  directory.WriteStandardSet("2");
  scripted::SetFrameLimit(8000);
  scripted::PressKey(13);
  scripted::At(300, [] { scripted::PressExtended(59); });
  scripted::At(310, [] { scripted::PressExtended(60); });  // a practice game
  int mostIdleBefore = 0, cursorRowBefore = 0, cursorRowAfter = 0;
  uint64_t saverFrame = 0;
  scripted::OnEveryFrame([&](uint64_t frame) {
    if (saverFrame != 0) return;
    if (MatchState.LastKey != InertKey) {
      mostIdleBefore = std::max<int>(mostIdleBefore, MatchState.IdleCounter);
      return;
    }
    saverFrame = frame;
    cursorRowBefore = MatchState.CursorRow;
    scripted::At(frame + 50, [] { scripted::PressExtended(72); });
    scripted::At(frame + 100, [&] {
      cursorRowAfter = MatchState.CursorRow;
      scripted::PressKey('D');  // the code of F10 ends the program
    });
  });
  EXPECT_EQ(scripted::RunProgram(Startup), 0);
  ASSERT_NE(saverFrame, 0u);
  EXPECT_EQ(mostIdleBefore, 3000);
  EXPECT_EQ(cursorRowAfter, cursorRowBefore - 1);
}

}  // namespace
