#include "opponent/move_values.h"

#include <algorithm>

namespace opponent {

// Fitted by tools/arena/fit_moves to the moves of Pela in recorded games (the README's strength
// section tells how).
const std::array<int, MoveFeatureCount> MoveWeights = {
    -15, 47, 72, 257, 427, 1170, 424, 136,  // the side that moves
    4,   66, 68, 248, 332, 814,  74,  89};  // the other side

int MeasureMove(const Position& p, Side side, int cell, MoveFeatures& out) {
  out.fill(0);
  int five = 0;
  for (int k = 0; k < 2; ++k) {
    const Side s = k == 0 ? side : Other(side);
    int* f = out.data() + k * MoveSideFeatures;
    int fours = 0, threes = 0;
    for (int d = 0; d < Directions; ++d) {
      const Shape shape = p.ShapeAt(s, cell, d);
      if (shape >= Shape::Two && shape <= Shape::OpenFour) ++f[static_cast<int>(shape) - 1];
      if (shape == Shape::Five) five = std::max(five, 2 - k);
      fours += shape == Shape::Four || shape == Shape::OpenFour;
      threes += shape == Shape::OpenThree;
    }
    const bool doubleThreat = IsDoubleThreat(fours, threes);
    f[6] = doubleThreat;
    f[7] = !doubleThreat && threes >= 2;
  }
  return five;
}

int MoveValue(const Position& p, Side side, int cell) {
  MoveFeatures features;
  if (const int five = MeasureMove(p, side, cell, features)) return five * FiveValue;
  int value = 0;
  for (int i = 0; i < MoveFeatureCount; ++i) value += MoveWeights[i] * features[i];
  return value;
}

void RankMoves(const Position& p, Side side, size_t most, std::vector<int>& scratch,
               std::vector<RankedMove>& out) {
  p.Candidates(scratch);
  out.clear();
  for (int c : scratch) out.push_back({MoveValue(p, side, c), c});
  // Equal values keep board order (candidates come in it), so the ranking never depends on
  // the sort's internals; only the best `most` need sorting.
  const size_t kept = std::min(most, out.size());
  std::partial_sort(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(kept), out.end(),
                    [](const RankedMove& a, const RankedMove& b) {
                      return a.Value > b.Value || (a.Value == b.Value && a.Cell < b.Cell);
                    });
  out.resize(kept);
}

}  // namespace opponent
