/*
 * Finds fives on the board, books a point for each and repaints their cells as used up. ScoreFives
 * copies the play area into a flat grid for the point rule, which calls back into ScoreFive; that
 * marks the cells Spent in the board and has PaintSpentCell redraw them. CheckGridFull leaves its
 * answer in MatchState.GridFull.
 */
#include "match/scoring.h"

#include "graphics/surface.h"
#include "match/match_state.h"
#include "platform/platform.h"
#include "rules/point_rule.h"

namespace {

constexpr int SpentShades = 15;
constexpr int PlayColumns = LastPlayColumn - FirstPlayColumn + 1;
constexpr int PlayRows = LastPlayRow - FirstPlayRow + 1;

constexpr auto PointMessage = Cp437(" sai pisteen!");

// ScoreFives casts cells and players to the rule's own type, so the numbers must agree.
static_assert(int{Empty} == int{rules::Empty} && int{Cross} == int{rules::Cross} &&
              int{Nought} == int{rules::Nought} && int{Spent} == int{rules::Spent});

void ScoreFive(const rules::Five& five, int16_t player) {
  ++MatchState.Points[player];
  // A five is placed relative to the play area: its column 0, row 0 is board column 10, row 5.
  const int col = FirstPlayColumn + five.Col, row = FirstPlayRow + five.Row;
  for (int k = 0; k < rules::FiveLength; ++k)
    MatchState.Board[col + k * five.ColStep][row + k * five.RowStep] = Spent;
  for (int k = 0; k < rules::FiveLength; ++k)
    PaintSpentCell(static_cast<int16_t>(col + k * five.ColStep),
                   static_cast<int16_t>(row + k * five.RowStep), MatchState.PlayerColour[player]);
  // There is one Message, so with several fives in a pass the last one's text remains.
  MatchState.Message = MatchState.PlayerName[player] + ShortText(PointMessage);
  MatchState.MessagePending = true;
}

}  // namespace

// Only the play area can hold a five, since every other cell of the board stays Empty.
void ScoreFives() {
  // Stored row by row, 33 cells to a row: column 2 of row 1 is cell 35. ScoreFive writes Spent to
  // the board, not to this copy.
  uint8_t cells[PlayColumns * PlayRows];
  for (int row = 0; row < PlayRows; ++row)
    for (int col = 0; col < PlayColumns; ++col)
      cells[row * PlayColumns + col] =
          static_cast<uint8_t>(MatchState.Board[FirstPlayColumn + col][FirstPlayRow + row]);
  const rules::GridView grid{PlayColumns, PlayRows, cells};
  for (int16_t player = Cross; player <= Nought; ++player)
    rules::ScoreFives(grid, static_cast<rules::Cell>(player),
                      [player](const rules::Five& five) { ScoreFive(five, player); });
}

void PaintSpentCell(int16_t col, int16_t row, int16_t baseColour) {
  // The random shades, 0 to 14 above the base colour, are drawn once and kept so that both planes
  // get the same pixels; otherwise erasing the pointer would change the pattern.
  int shade[rules::FiveLength + 1][rules::FiveLength + 1];
  for (int i = 1; i <= rules::FiveLength; ++i)
    for (int j = 1; j <= rules::FiveLength; ++j) shade[i][j] = RandomBelow(SpentShades);
  for (int i = 1; i <= rules::FiveLength; ++i) {
    const auto x = static_cast<int16_t>(6 * col + i + 1);
    for (int j = 1; j <= rules::FiveLength; ++j)
      PutPixel(x, static_cast<int16_t>(6 * row + j - 1),
               static_cast<uint8_t>(baseColour + shade[i][j]), VisibleScreen);
    for (int j = 1; j <= rules::FiveLength; ++j)
      PutPixel(x, static_cast<int16_t>(6 * row + j - 1),
               static_cast<uint8_t>(baseColour + shade[i][j]), BackScreen);
  }
}

void CheckGridFull() {
  // Spent cells count as filled; the first empty one settles the answer.
  for (int col = FirstPlayColumn; col <= LastPlayColumn; ++col)
    for (int row = FirstPlayRow; row <= LastPlayRow; ++row)
      if (MatchState.Board[col][row] == Empty) {
        MatchState.GridFull = false;
        return;
      }
  MatchState.GridFull = true;
}
