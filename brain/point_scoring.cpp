#include "brain/point_scoring.h"

#include "rules/point_rule.h"

namespace brain {

// The engine's cells hold the same values as the rule's.
static_assert(static_cast<int>(opponent::Cell::Spent) == rules::Spent);

int ScoreFives(opponent::Board& board, opponent::Cell mark) {
  const rules::GridView grid{board.Columns, board.Rows,
                             reinterpret_cast<uint8_t*>(board.Cells.data())};
  return rules::ScoreFives(grid, static_cast<rules::Cell>(mark));
}

}  // namespace brain
