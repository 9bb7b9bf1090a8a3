/*
 * Polls the mouse and draws the pointer sprite and the frame around the board cell under it.
 * UpdatePointer stores the pointer position and cell in MatchState, and the drawing and erasing
 * functions take their place from there. Erasing therefore has to come before the next
 * UpdatePointer, or it works at the new place and leaves the old picture behind.
 */
#include "pointer/pointer.h"

#include <cmath>

#include "graphics/colours.h"
#include "graphics/screen_layout.h"
#include "match/match_state.h"
#include "pointer/mouse.h"

// The position after clamping at the last update. The next raw reading is compared with it, so a
// reading outside the limits counts as movement even when clamping brings it back to the same
// spot.
int16_t LastMouseX = 0;
int16_t LastMouseY = 0;

namespace {

constexpr int PointerColumns = 10;
constexpr int PointerRows = 16;
// The pointer's top-left corner is kept inside the grid.
constexpr uint16_t PointerLeft = GridArea.Left + 2;
constexpr uint16_t PointerTop = GridArea.Top;
// The limits bind the corner alone: at the far edges the sprite reaches up to 9 pixels right of
// the grid and 15 below it.
constexpr uint16_t PointerRight = GridArea.Right;
constexpr uint16_t PointerBottom = GridArea.Bottom;
// Along each side of the frame, corner to corner.
constexpr uint8_t FrameColours[7] = {
    CursorCornerColour,     CursorCornerColour + 2, CursorCornerColour + 4, CursorMiddleColour,
    CursorCornerColour + 4, CursorCornerColour + 2, CursorCornerColour};
constexpr int FrameSide = 7;

// Each test reads the driver afresh.
void ClampMouse() {
  // Each correction hands the other axis back as just read, so it moves the mouse along one axis.
  if (GetMouseX() < PointerLeft) SetMousePosition(PointerLeft, GetMouseY());
  if (GetMouseY() < PointerTop) SetMousePosition(GetMouseX(), PointerTop);
  if (GetMouseX() > PointerRight) SetMousePosition(PointerRight, GetMouseY());
  if (GetMouseY() > PointerBottom) SetMousePosition(GetMouseX(), PointerBottom);
}

int16_t NearestCell(int16_t position, int offset) {
  return static_cast<int16_t>(std::lround((position - offset) / 6.0));
}

// Column 26 puts the frame at x 157 to 163. Seven pixels at a pitch of six make neighbouring
// frames share a side.
int16_t FrameLeft() { return static_cast<int16_t>(6 * MatchState.CursorCol + 1); }
int16_t FrameTop() { return static_cast<int16_t>(6 * MatchState.CursorRow - 1); }

}  // namespace

void UpdatePointer() {
  bool moved = static_cast<int16_t>(GetMouseX()) != LastMouseX;
  if (!moved) moved = static_cast<int16_t>(GetMouseY()) != LastMouseY;
  MatchState.PointerMoved = moved;
  if (moved)
    MatchState.IdleCounter = 0;
  else
    ++MatchState.IdleCounter;
  // Movement is judged before this call, on the raw reading; the stored position and cell come
  // after it, from the clamped one.
  ClampMouse();
  MatchState.PointerX = static_cast<int16_t>(GetMouseX());
  MatchState.PointerY = static_cast<int16_t>(GetMouseY());
  LastMouseX = static_cast<int16_t>(GetMouseX());
  LastMouseY = static_cast<int16_t>(GetMouseY());
  MatchState.CursorCol = NearestCell(MatchState.PointerX, 5);
  MatchState.CursorRow = NearestCell(MatchState.PointerY, 3);
  // Near the top edge the rounding can give the row above the first play row.
  if (MatchState.CursorRow == FirstPlayRow - 1) MatchState.CursorRow = FirstPlayRow;
}

void DrawPointer(Surface surface) {
  for (int i = 0; i < PointerColumns; ++i)
    for (int j = 0; j < PointerRows; ++j)
      if (PointerBitmap[i][j] != TransparentPixel)
        PutPixel(static_cast<int16_t>(MatchState.PointerX + i),
                 static_cast<int16_t>(MatchState.PointerY + j), PointerBitmap[i][j], surface);
}

// Copies the whole 10 by 16 rectangle, transparent pixels included, so the back screen must hold
// the picture without the pointer there.
void ErasePointer() {
  for (int i = 0; i < PointerColumns; ++i)
    for (int j = 0; j < PointerRows; ++j) {
      const auto x = static_cast<int16_t>(MatchState.PointerX + i);
      const auto y = static_cast<int16_t>(MatchState.PointerY + j);
      PutPixel(x, y, GetPixel(x, y, BackScreen), VisibleScreen);
    }
}

// Top and bottom sides whole, then the left and right sides between the corners: 24 pixels.
void DrawCursorFrame(Surface surface) {
  const int16_t left = FrameLeft(), top = FrameTop();
  const int16_t right = left + FrameSide - 1, bottom = top + FrameSide - 1;
  for (int k = 0; k < FrameSide; ++k) {
    PutPixel(static_cast<int16_t>(left + k), top, FrameColours[k], surface);
    PutPixel(static_cast<int16_t>(left + k), bottom, FrameColours[k], surface);
  }
  for (int k = 1; k < FrameSide - 1; ++k) {
    PutPixel(left, static_cast<int16_t>(top + k), FrameColours[k], surface);
    PutPixel(right, static_cast<int16_t>(top + k), FrameColours[k], surface);
  }
}

void EraseCursorFrame(Surface surface) {
  const int16_t left = FrameLeft(), top = FrameTop();
  const int16_t right = left + FrameSide - 1, bottom = top + FrameSide - 1;
  // The frame is painted over in the grid colour, not restored from the back screen, so this works
  // on either surface.
  const auto colour = static_cast<uint8_t>(MatchState.GridColour);
  DrawLine(left, top, right, top, colour, surface);
  DrawLine(left, top, left, bottom, colour, surface);
  DrawLine(left, bottom, right, bottom, colour, surface);
  DrawLine(right, top, right, bottom, colour, surface);
}
