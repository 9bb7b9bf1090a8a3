// A stand-in engine until the real one arrives: an immediate five when there is one,
// else the empty cell nearest the centre. Deterministic and always legal.
#include <cstdlib>

#include "opponent/opponent.h"

namespace opponent {

namespace {

constexpr int Directions[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

int RunFrom(const Board& board, int x, int y, int dx, int dy, Cell side) {
  int n = 0;
  for (x += dx, y += dy; board.Inside(x, y) && board.At(x, y) == side; x += dx, y += dy) ++n;
  return n;
}

bool MakesFive(const Board& board, int x, int y, Cell side, Goal goal) {
  for (const auto& d : Directions) {
    const int line = 1 + RunFrom(board, x, y, d[0], d[1], side) +
                     RunFrom(board, x, y, -d[0], -d[1], side);
    if (goal == Goal::ExactFive ? line == 5 : line >= 5) return true;
  }
  return false;
}

}  // namespace

std::optional<Move> ChooseMove(const Board& board, Cell side, const Rules& rules,
                               const Settings&) {
  std::optional<Move> nearest;
  int nearestDistance = 0;
  for (int y = 0; y < board.rows; ++y)
    for (int x = 0; x < board.columns; ++x) {
      if (board.At(x, y) != Cell::Empty) continue;
      if (MakesFive(board, x, y, side, rules.goal)) return Move{x, y};
      const int distance =
          std::abs(2 * x - (board.columns - 1)) + std::abs(2 * y - (board.rows - 1));
      if (!nearest || distance < nearestDistance) {
        nearest = Move{x, y};
        nearestDistance = distance;
      }
    }
  return nearest;
}

}  // namespace opponent
