#include "brain/point_scoring.h"

namespace brain {

namespace {

// Across, down, down-right, up-right: the game's order, which decides which five of a
// longer line counts.
constexpr int Directions[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
constexpr int FiveLength = 5;

bool FiveFrom(const opponent::Board& board, int x, int y, int dx, int dy, opponent::Cell mark) {
  for (int k = 0; k < FiveLength; ++k)
    if (!board.Inside(x + k * dx, y + k * dy) || board.At(x + k * dx, y + k * dy) != mark)
      return false;
  return true;
}

}  // namespace

int ScoreFives(opponent::Board& board, opponent::Cell mark) {
  int fives = 0;
  for (const auto& d : Directions)
    for (int y = 0; y < board.rows; ++y)
      for (int x = 0; x < board.columns; ++x) {
        if (!FiveFrom(board, x, y, d[0], d[1], mark)) continue;
        for (int k = 0; k < FiveLength; ++k)
          board.Set(x + k * d[0], y + k * d[1], opponent::Cell::Spent);
        ++fives;
      }
  return fives;
}

}  // namespace brain
