// The game's point rule, written once for the game, the engine, the brain and the server:
// which lines of five score, in which order, and which cells they spend.
#pragma once

#include <cstdint>
#include <functional>

namespace rules {

// The values of the game's own cell states.
enum Cell : uint8_t { Empty = 0, Cross = 1, Nought = 2, Spent = 3 };

constexpr int FiveLength = 5;

// A grid of Columns x Rows cells, row by row, that the rule may change.
struct GridView {
  int Columns, Rows;
  uint8_t* Cells;
  uint8_t& At(int col, int row) const { return Cells[row * Columns + col]; }
};

// A line of five: its first cell in the visiting order and the step to the next.
struct Five {
  int Col, Row;
  int ColStep, RowStep;
};

// Scores every line of five of `player`'s live marks now on the grid. Directions are visited
// across, down, down-right, up-right; within one, start cells row by row and, within a row,
// column by column. Each five found turns Spent at once, so its cells count in no later
// five: of a longer line only the first five scores. `onFive` sees the fives in that order.
int ScoreFives(GridView grid, Cell player, const std::function<void(const Five&)>& onFive = {});

}  // namespace rules
