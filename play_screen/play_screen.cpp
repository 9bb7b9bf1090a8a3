#include "play_screen/play_screen.h"

#include <string>

#include "graphics/colours.h"
#include "graphics/screen_layout.h"
#include "graphics/text.h"
#include "match/match_state.h"
#include "platform/platform.h"
#include "pointer/pointer.h"

namespace {

constexpr int16_t GridLeft = GridArea.Left, GridTop = GridArea.Top, GridRight = GridArea.Right,
                  GridBottom = GridArea.Bottom;
constexpr int HorizontalLines = GridRows + 1, VerticalLines = GridColumns + 1;
static_assert(GridColumns == LastPlayColumn - FirstPlayColumn + 1 &&
              GridRows == LastPlayRow - FirstPlayRow + 1);

struct PlayerLayout {
  uint8_t ShadeFirst, ShadeLast;
  int16_t NameY;
  int16_t ScoreTop, ScoreBottom, ScoreTextY;
  int16_t WinsTop, WinsBottom;
};
constexpr PlayerLayout Layout[3] = {
    {},
    {Player1Colour, Player1Colour + PlayerShades - 1, NameRows[0], ScoreBoxes[0].Top,
     ScoreBoxes[0].Bottom, 68, WinBoxes[0].Top, WinBoxes[0].Bottom},
    {Player2Colour, Player2Colour + PlayerShades - 1, NameRows[1], ScoreBoxes[1].Top,
     ScoreBoxes[1].Bottom, 106, WinBoxes[1].Top, WinBoxes[1].Bottom},
};
constexpr int16_t ScoreBoxLeft = ScoreBoxes[0].Left, ScoreBoxRight = ScoreBoxes[0].Right;
constexpr int16_t ScoreOneDigitX = 46, ScoreTwoDigitX = 38;
constexpr int16_t WinsBoxLeft = WinBoxes[0].Left, WinsBoxRight = WinBoxes[0].Right, WinsTextX = 304;
constexpr int16_t LimitX = PointLimitX, LimitY = PointLimitY;

// The message bar's strip and where its text starts.
constexpr int16_t BarLeft = MessageBar.Left, BarRight = MessageBar.Right, BarTop = MessageBar.Top,
                  BarBottom = MessageBar.Bottom;
constexpr int BarHeight = BarBottom - BarTop + 1;
constexpr int16_t MessageX = 62, MessageY = 178;
// The strip as the complete play screen showed it, column by column.
uint8_t MessageBarBackground[(BarRight - BarLeft + 1) * BarHeight];

constexpr int PulseSteps = 25;
constexpr unsigned PulseStepMs = 1;

constexpr int ZoomFirst = 3, ZoomLast = 160;
constexpr int16_t ZoomSourceHeight = 199;  // row 200 would lie past the plane

ShortText Number(int value) { return ShortText(std::to_string(value)); }

void SetShade(int player) { SetTextGradient(Layout[player].ShadeFirst, Layout[player].ShadeLast); }

void PlaceScoreText(int player) {
  const int16_t x = MatchState.Points[player] < 10 ? ScoreOneDigitX : ScoreTwoDigitX;
  SetTextPos(x, Layout[player].ScoreTextY);
}

// The box always goes to the visible screen, whatever surface the number is drawn on.
void DrawScorePanel(int player, Surface surface) {
  for (int16_t y = Layout[player].ScoreTop; y <= Layout[player].ScoreBottom; ++y)
    DrawLine(ScoreBoxLeft, y, ScoreBoxRight, y, PanelColour, VisibleScreen);
  PlaceScoreText(player);
  SetShade(player);
  DrawText(Number(MatchState.Points[player]), Font8x8, surface);
}

void DrawWinCounter(int player, Surface surface) {
  SetShade(player);
  for (int16_t x = WinsBoxLeft; x <= WinsBoxRight; ++x)
    DrawLine(x, Layout[player].WinsTop, x, Layout[player].WinsBottom, PanelColour, surface);
  SetTextPos(WinsTextX, Layout[player].WinsTop);
  DrawText(Number(MatchState.Wins[player]), Font8x8, surface);
}

int Mover() { return MatchState.CrossToMove ? 1 : 2; }

// A pulse step draws the mover's number in its shade, or in the box colour to hide it.
// Returns true when the phase has had all its steps.
bool PulseStep(int player, int16_t& count) {
  PlaceScoreText(player);
  DrawText(Number(MatchState.Points[player]), Font8x8, VisibleScreen);
  ++count;
  DelayMs(PulseStepMs);
  if (count < PulseSteps) return false;
  count = 0;
  return true;
}

struct ZoomRect {
  int16_t X, Y, Width, Height;
};

// 5/8 of the width, halves upwards; at two widths the original's floating point fell
// just below the half.
ZoomRect ZoomSize(int k) {
  const int width = 2 * k;
  int height = (width * 5 + 4) / 8;
  if (width == 84) height = 52;
  if (width == 188) height = 117;
  return {static_cast<int16_t>(160 - k), static_cast<int16_t>(100 - height / 2),
          static_cast<int16_t>(width), static_cast<int16_t>(height)};
}

void DrawZoomFrame(Surface source, Surface destination, const ZoomRect& r) {
  CopyScaled(r.X, r.Y, r.Width, r.Height, ScreenWidth, ZoomSourceHeight, source, destination);
}

}  // namespace

void DrawGrid(Surface surface) {
  const auto colour = static_cast<uint8_t>(MatchState.GridColour);
  for (int i = 0; i < HorizontalLines; ++i) {
    const auto y = static_cast<int16_t>(GridTop + CellPitch * i);
    DrawLine(GridLeft, y, GridRight, y, colour, surface);
  }
  for (int i = 0; i < VerticalLines; ++i) {
    const auto x = static_cast<int16_t>(GridLeft + CellPitch * i);
    DrawLine(x, GridTop, x, GridBottom, colour, surface);
  }
}

void DrawNames(Surface surface) {
  for (const int16_t x : {LeftNameX, RightNameX})
    for (int player = 1; player <= 2; ++player) {
      SetShade(player);
      SetTextPos(x, Layout[player].NameY);
      DrawText(MatchState.PlayerName[player], Font8x8, surface);
    }
}

void DrawScores(Surface surface) {
  DrawScorePanel(1, surface);
  DrawScorePanel(2, surface);
}

// The player who has just moved, whose number the pulse may have left hidden.
void DrawIdleScore(Surface surface) { DrawScorePanel(MatchState.CrossToMove ? 2 : 1, surface); }

void DrawWins(Surface surface) {
  DrawWinCounter(1, surface);
  DrawWinCounter(2, surface);
}

void DrawPointLimit(Surface surface) {
  SetShade(1);
  SetTextPos(LimitX, LimitY);
  if (MatchState.PointLimit > 0)
    DrawText(Number(MatchState.PointLimit), Font8x8, surface);
  else
    DrawText(ShortText(Cp437("Ei")), Font8x8, surface);
}

void SaveMessageBar() {
  uint8_t* out = MessageBarBackground;
  for (int16_t x = BarLeft; x <= BarRight; ++x)
    for (int16_t y = BarTop; y <= BarBottom; ++y) *out++ = GetPixel(x, y, VisibleScreen);
}

// Both planes, so that the pointer, which reaches into the bar, leaves no trace.
void ShowMessage() {
  const uint8_t* in = MessageBarBackground;
  for (int16_t x = BarLeft; x <= BarRight; ++x)
    for (int16_t y = BarTop; y <= BarBottom; ++y, ++in) {
      PutPixel(x, y, *in, VisibleScreen);
      PutPixel(x, y, *in, BackScreen);
    }
  SetShade(1);
  SetTextPos(MessageX, MessageY);
  DrawText(MatchState.Message, Font8x8, VisibleScreen);
  SetTextPos(MessageX, MessageY);
  DrawText(MatchState.Message, Font8x8, BackScreen);
  MatchState.MessagePending = false;
}

// The last step of a phase shares its call with the first step of the next; the change
// back to the shaded phase waits for the next call when a key is waiting.
void PulseMoverScore() {
  const int p = Mover();
  for (;;) {
    if (MatchState.PulseColourPhase[p]) {
      SetShade(p);
      if (!PulseStep(p, MatchState.PulseColourCount[p])) return;
      MatchState.PulseColourPhase[p] = 0;
      MatchState.PulseGreyPhase[p] = 1;
    }
    if (MatchState.PulseGreyPhase[p]) {
      SetTextColour(PanelColour);
      if (!PulseStep(p, MatchState.PulseGreyCount[p])) return;
      MatchState.PulseGreyPhase[p] = 0;
      MatchState.PulseColourPhase[p] = 1;
    }
    if (KeyWaiting()) return;
  }
}

void ZoomIn(Surface source, Surface destination) {
  for (int k = ZoomFirst; k <= ZoomLast; ++k) {
    DrawZoomFrame(source, destination, ZoomSize(k));
    WaitRetrace();
  }
}

// The black rim around each smaller picture covers what the larger one left.
void ZoomOut(Surface source, Surface destination) {
  DrawPointer(BackScreen);
  for (int k = ZoomLast; k >= ZoomFirst; --k) {
    const ZoomRect r = ZoomSize(k);
    DrawZoomFrame(source, destination, r);
    const auto right = static_cast<int16_t>(r.X + r.Width);
    const auto bottom = static_cast<int16_t>(r.Y + r.Height);
    DrawLine(r.X, r.Y, r.X, bottom, 0, destination);
    DrawLine(r.X, r.Y, right, r.Y, 0, destination);
    DrawLine(right, r.Y, right, bottom, 0, destination);
    DrawLine(r.X, bottom, right, bottom, 0, destination);
    WaitRetrace();
  }
}
