#include "play_screen/play_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "graphics/colours.h"
#include "graphics/text.h"
#include "platform/scripted/scripted.h"
#include "pointer/pointer.h"
#include "tests/match/match_fixture.h"

namespace {

constexpr uint8_t Ground = 9;

class PlayScreenTest : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    ChooseMatch(1, 5, 1);
    ClearSurface(Ground, VisibleScreen);
    ClearSurface(Ground, BackScreen);
  }
  // What a score panel shows when drawn on a fresh box: the box and the number.
  static std::vector<uint8_t> FreshPanel(int value, int textX, int top) {
    static uint8_t plane[PlaneSize];
    std::fill(plane, plane + PlaneSize, Ground);
    for (int y = top; y <= top + 7; ++y)
      DrawLine(25, static_cast<int16_t>(y), 53, static_cast<int16_t>(y), PanelColour, plane);
    SetTextGradient(144, 159);
    SetTextPos(static_cast<int16_t>(textX), static_cast<int16_t>(top));
    DrawText(ShortText(std::to_string(value)), Font8x8, plane);
    return Region(plane, 20, top - 2, 60, top + 9);
  }
  static bool ShowsShadeOfPlayer1(int x0, int y0, int x1, int y1) {
    const auto pixels = Region(VisibleScreen, x0, y0, x1, y1);
    return std::any_of(pixels.begin(), pixels.end(),
                       [](uint8_t p) { return p >= 144 && p <= 159; });
  }
};

TEST_F(PlayScreenTest, TheScoreMovesLeftAtTenWithNoOldDigitLeft) {
  MatchState.Points[1] = 9;
  DrawScores(VisibleScreen);
  EXPECT_EQ(Region(VisibleScreen, 20, 66, 60, 77), FreshPanel(9, 46, 68));
  MatchState.Points[1] = 10;
  DrawScores(VisibleScreen);
  EXPECT_EQ(Region(VisibleScreen, 20, 66, 60, 77), FreshPanel(10, 38, 68));
}

TEST_F(PlayScreenTest, ScorePanelsAndWinCountersGoToTheVisibleScreenOnly) {
  MatchState.Points[2] = 3;
  MatchState.Wins[1] = 1;
  MatchState.Wins[2] = 4;
  DrawScores(VisibleScreen);
  DrawWins(VisibleScreen);
  EXPECT_EQ(VisibleScreen[68 * ScreenWidth + 25], PanelColour);
  EXPECT_EQ(VisibleScreen[112 * ScreenWidth + 53], PanelColour);
  EXPECT_EQ(VisibleScreen[68 * ScreenWidth + 281], PanelColour);
  EXPECT_EQ(VisibleScreen[113 * ScreenWidth + 311], PanelColour);
  EXPECT_EQ(VisibleScreen[104 * ScreenWidth + 25], Ground);  // player 2's box starts at 105
  const auto back = Region(BackScreen, 0, 0, 319, 199);
  EXPECT_TRUE(std::all_of(back.begin(), back.end(), [](uint8_t p) { return p == Ground; }));
  // Each number in its player's shade.
  const auto wins2 = Region(VisibleScreen, 304, 106, 311, 113);
  EXPECT_TRUE(
      std::any_of(wins2.begin(), wins2.end(), [](uint8_t p) { return p >= 96 && p <= 111; }));
  EXPECT_TRUE(ShowsShadeOfPlayer1(304, 68, 311, 75));
}

TEST_F(PlayScreenTest, TheMoversScorePulsesInACycleOfFortyEightCalls) {
  MatchState.Points[1] = 7;
  MatchState.CrossToMove = true;
  DrawScores(VisibleScreen);
  std::string seen;
  for (int call = 1; call <= 97; ++call) {
    PulseMoverScore();
    seen += ShowsShadeOfPlayer1(46, 68, 53, 75) ? 'S' : '-';
  }
  EXPECT_EQ(seen, std::string(24, 'S') + std::string(24, '-') + std::string(24, 'S') +
                      std::string(24, '-') + "S");
  // The other player's pulse state is its own.
  EXPECT_EQ(MatchState.PulseColourPhase[2], 1);
  EXPECT_EQ(MatchState.PulseColourCount[2], 0);
}

TEST_F(PlayScreenTest, AWaitingKeyPutsTheReturnToTheShadedPhaseOffToTheNextCall) {
  MatchState.Points[1] = 7;
  MatchState.CrossToMove = true;
  MatchState.PulseColourPhase[1] = 0;
  MatchState.PulseGreyPhase[1] = 1;
  MatchState.PulseGreyCount[1] = 24;
  DrawScores(VisibleScreen);
  ASSERT_TRUE(ShowsShadeOfPlayer1(46, 68, 53, 75));
  scripted::PressKey('x');
  PulseMoverScore();
  EXPECT_EQ(MatchState.PulseColourPhase[1], 1);
  EXPECT_EQ(MatchState.PulseColourCount[1], 0);
  EXPECT_FALSE(ShowsShadeOfPlayer1(46, 68, 53, 75));
}

TEST_F(PlayScreenTest, TheIdleScoreIsThatOfThePlayerWhoJustMoved) {
  MatchState.Points[1] = 2;
  MatchState.Points[2] = 3;
  MatchState.CrossToMove = false;
  DrawIdleScore(VisibleScreen);
  EXPECT_EQ(VisibleScreen[68 * ScreenWidth + 25], PanelColour);
  EXPECT_EQ(VisibleScreen[105 * ScreenWidth + 25], Ground);
  MatchState.CrossToMove = true;
  DrawIdleScore(VisibleScreen);
  EXPECT_EQ(VisibleScreen[105 * ScreenWidth + 25], PanelColour);
}

TEST_F(PlayScreenTest, TheMessageBarIsRestoredExactlyOnBothPlanes) {
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      VisibleScreen[y * ScreenWidth + x] = static_cast<uint8_t>(x * 3 + y);
  const auto strip = Region(VisibleScreen, 61, 174, 259, 187);
  SaveMessageBar();
  ClearSurface(1, VisibleScreen);
  ClearSurface(2, BackScreen);
  MatchState.Message = ShortText(Cp437("Peli alkaa."));
  MatchState.MessagePending = true;
  ShowMessage();
  EXPECT_FALSE(MatchState.MessagePending);

  // The expected bar: the saved strip with the text over it.
  static uint8_t expected[PlaneSize];
  std::fill(expected, expected + PlaneSize, 1);
  for (int y = 174; y <= 187; ++y)
    for (int x = 61; x <= 259; ++x) expected[y * ScreenWidth + x] = strip[(y - 174) * 199 + x - 61];
  SetTextGradient(144, 159);
  SetTextPos(62, 178);
  DrawText(MatchState.Message, Font8x8, expected);
  EXPECT_EQ(Region(VisibleScreen, 0, 0, 319, 199), Region(expected, 0, 0, 319, 199));
  EXPECT_EQ(Region(BackScreen, 61, 174, 259, 187), Region(expected, 61, 174, 259, 187));
  EXPECT_NE(Region(VisibleScreen, 61, 174, 259, 187), strip);  // the text is there

  // A shorter message leaves nothing of the longer one.
  MatchState.Message = ShortText(Cp437("Sotaaaa!"));
  ShowMessage();
  std::fill(expected, expected + PlaneSize, 1);
  for (int y = 174; y <= 187; ++y)
    for (int x = 61; x <= 259; ++x) expected[y * ScreenWidth + x] = strip[(y - 174) * 199 + x - 61];
  SetTextPos(62, 178);
  DrawText(MatchState.Message, Font8x8, expected);
  EXPECT_EQ(Region(VisibleScreen, 61, 174, 259, 187), Region(expected, 61, 174, 259, 187));
  EXPECT_EQ(Region(BackScreen, 61, 174, 259, 187), Region(expected, 61, 174, 259, 187));
}

TEST_F(PlayScreenTest, ThePointLimitShowsEiForAGameWithoutLimit) {
  static uint8_t expected[PlaneSize];
  for (const auto& [limit, text] :
       {std::pair<int16_t, const char*>{0, "Ei"}, {10, "10"}, {2, "2"}}) {
    SCOPED_TRACE(text);
    MatchState.PointLimit = limit;
    ClearSurface(Ground, VisibleScreen);
    DrawPointLimit(VisibleScreen);
    std::fill(expected, expected + PlaneSize, Ground);
    SetTextGradient(144, 159);
    SetTextPos(152, 190);
    DrawText(ShortText(text), Font8x8, expected);
    EXPECT_EQ(Region(VisibleScreen, 140, 186, 180, 199), Region(expected, 140, 186, 180, 199));
    const auto shown = Region(VisibleScreen, 140, 186, 180, 199);
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](uint8_t p) { return p != Ground; }));
  }
}

TEST_F(PlayScreenTest, TheGridHasItsLinesInTheGridColour) {
  MatchState.GridColour = 216;
  DrawGrid(BackScreen);
  int lit = 0;
  for (int i = 0; i < PlaneSize; ++i) lit += BackScreen[i] == 216;
  EXPECT_EQ(lit, 25 * 199 + 34 * 145 - 25 * 34);
  EXPECT_EQ(BackScreen[29 * ScreenWidth + 61], 216);
  EXPECT_EQ(BackScreen[173 * ScreenWidth + 259], 216);
  EXPECT_EQ(BackScreen[35 * ScreenWidth + 67], 216);
  EXPECT_EQ(BackScreen[30 * ScreenWidth + 62], Ground);
}

struct Box {
  int Left = ScreenWidth, Top = ScreenHeight, Right = -1, Bottom = -1;
  int Width() const { return Right - Left + 1; }
  int Height() const { return Bottom - Top + 1; }
};

Box NonBlack(Surface plane) {
  Box box;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      if (plane[y * ScreenWidth + x] != 0) {
        box.Left = std::min(box.Left, x);
        box.Right = std::max(box.Right, x);
        box.Top = std::min(box.Top, y);
        box.Bottom = std::max(box.Bottom, y);
      }
  return box;
}

TEST_F(PlayScreenTest, ZoomInGrowsThePictureOverOneHundredFiftyEightFrames) {
  ClearSurface(0, VisibleScreen);
  ClearSurface(3, BackScreen);
  std::vector<Box> frames;
  scripted::OnEveryFrame([&](uint64_t) { frames.push_back(NonBlack(VisibleScreen)); });
  ZoomIn(BackScreen, VisibleScreen);
  ASSERT_EQ(frames.size(), 158u);
  // (frame index, width, height): h - 1 rows are drawn.
  struct Size {
    int Index, Width, Height;
  };
  for (const Size s : {Size{0, 6, 4}, Size{3, 12, 8}, Size{39, 84, 52}, Size{40, 86, 54},
                       Size{91, 188, 117}, Size{157, 320, 200}}) {
    SCOPED_TRACE(s.Width);
    const Box box = frames[s.Index];
    EXPECT_EQ(box.Width(), s.Width);
    EXPECT_EQ(box.Height(), s.Height - 1);
    EXPECT_EQ(box.Left, 160 - s.Width / 2);
    EXPECT_EQ(box.Top, 100 - s.Height / 2);
  }
}

TEST_F(PlayScreenTest, ZoomOutLeavesAFiveByThreeSpotOnABlackScreen) {
  for (int i = 0; i < PlaneSize; ++i) BackScreen[i] = static_cast<uint8_t>(1 + i % 250);
  CopySurface(BackScreen, VisibleScreen);
  MatchState.PointerX = 150;
  MatchState.PointerY = 90;
  const uint64_t start = scripted::Frame();
  ZoomOut(BackScreen, VisibleScreen);
  EXPECT_EQ(scripted::Frame() - start, 158u);
  const Box box = NonBlack(VisibleScreen);
  EXPECT_EQ(box.Left, 158);
  EXPECT_EQ(box.Right, 162);
  EXPECT_EQ(box.Top, 99);
  EXPECT_EQ(box.Bottom, 101);
  const auto spot = Region(VisibleScreen, 158, 99, 162, 101);
  EXPECT_TRUE(std::none_of(spot.begin(), spot.end(), [](uint8_t p) { return p == 0; }));
  // The shrinking picture carries the pointer.
  EXPECT_EQ(BackScreen[(90 + 15) * ScreenWidth + 150 + 0], PointerColour);
}

TEST_F(PlayScreenTest, NamesAreDrawnTwiceInTheirPlayersShades) {
  MatchState.PlayerName[1] = ShortText("AAAAAAA");
  MatchState.PlayerName[2] = ShortText("BBBBBBB");
  DrawNames(BackScreen);
  auto shaded = [](int x, int y, int low) {
    const auto pixels = Region(BackScreen, x, y, x + 55, y + 7);
    return std::count_if(pixels.begin(), pixels.end(),
                         [low](uint8_t p) { return p >= low && p <= low + 15; });
  };
  for (const int x : {4, 262}) {
    EXPECT_GT(shaded(x, 56, 144), 50);
    EXPECT_GT(shaded(x, 94, 96), 50);
  }
  EXPECT_EQ(Region(VisibleScreen, 0, 0, 319, 199), std::vector<uint8_t>(PlaneSize, Ground));
}

}  // namespace
