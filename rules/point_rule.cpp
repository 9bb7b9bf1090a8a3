/*
 * Finds a player's fives by scanning the whole grid once per direction, and marks their cells
 * Spent as it goes. The grid is changed in place, so a second call on the same grid does not count
 * those fives again.
 */
#include "rules/point_rule.h"

namespace rules {

namespace {

// The visiting order decides which five counts when one mark completes several.
constexpr Five Directions[] = {{0, 0, 1, 0}, {0, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 1, -1}};

bool IsFive(GridView grid, int col, int row, int colStep, int rowStep, Cell player) {
  // The start cell is on the grid, so checking the far end covers the cells between. On 33
  // columns, an across line can start at column 28 at the latest.
  const int lastCol = col + (FiveLength - 1) * colStep;
  const int lastRow = row + (FiveLength - 1) * rowStep;
  if (lastCol < 0 || lastCol >= grid.Columns || lastRow < 0 || lastRow >= grid.Rows) return false;
  for (int k = 0; k < FiveLength; ++k)
    if (grid.At(col + k * colStep, row + k * rowStep) != player) return false;
  return true;
}

}  // namespace

int ScoreFives(GridView grid, Cell player, const std::function<void(const Five&)>& onFive) {
  int fives = 0;
  for (const Five& d : Directions)
    for (int row = 0; row < grid.Rows; ++row)
      for (int col = 0; col < grid.Columns; ++col) {
        if (grid.At(col, row) != player || !IsFive(grid, col, row, d.ColStep, d.RowStep, player))
          continue;
        for (int k = 0; k < FiveLength; ++k)
          grid.At(col + k * d.ColStep, row + k * d.RowStep) = Spent;
        // The callback runs after the cells have turned Spent.
        ++fives;
        if (onFive) onFive(Five{col, row, d.ColStep, d.RowStep});
      }
  return fives;
}

}  // namespace rules
