/*
 * Puts a mark on the cursor cell: PlaceMark turns column and row into pixels, draws a cross or
 * nought on both planes, records it in the board and passes the turn. A cell already taken, Spent
 * included, stays as it is and the turn doesn't change.
 */
#include "match/placement.h"

#include "graphics/surface.h"
#include "match/match_state.h"

namespace {

// Two diagonals over the 5 x 5 interior.
void DrawCross(int16_t x, int16_t y, uint8_t colour, Surface surface) {
  DrawLine(x, y, x + 4, y + 4, colour, surface);
  DrawLine(x + 4, y, x, y + 4, colour, surface);
}

// Four 3-pixel sides: top, left, bottom, right; the corners stay unlit.
void DrawNought(int16_t x, int16_t y, uint8_t colour, Surface surface) {
  DrawLine(x + 1, y, x + 3, y, colour, surface);
  DrawLine(x, y + 1, x, y + 3, colour, surface);
  DrawLine(x + 1, y + 4, x + 3, y + 4, colour, surface);
  DrawLine(x + 4, y + 1, x + 4, y + 3, colour, surface);
}

}  // namespace

void PlaceMark() {
  const int16_t col = MatchState.CursorCol;
  const int16_t row = MatchState.CursorRow;
  // The index isn't checked, so the cursor must already lie within the board.
  CellState& cell = MatchState.Board[col][row];
  if (cell != Empty) return;
  // Cells are 6 pixels apart: column 26, row 16 starts at x 158, y 96.
  const int16_t x = 6 * col + 2;
  const int16_t y = 6 * row;
  // Both planes: BackScreen is what ErasePointer restores from.
  if (MatchState.CrossToMove) {
    const auto colour = static_cast<uint8_t>(MatchState.PlayerColour[1]);
    DrawCross(x, y, colour, VisibleScreen);
    DrawCross(x, y, colour, BackScreen);
    MatchState.CrossToMove = false;
    cell = Cross;
  } else {
    const auto colour = static_cast<uint8_t>(MatchState.PlayerColour[2] + 2);
    DrawNought(x, y, colour, VisibleScreen);
    DrawNought(x, y, colour, BackScreen);
    MatchState.CrossToMove = true;
    cell = Nought;
  }
}
