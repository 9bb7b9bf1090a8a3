#include "opponent/leaf_value.h"

#include <algorithm>

namespace opponent {

namespace {

// Index of each group within one side's features.
constexpr int DoubleThreats = 6;
constexpr int DoubleThrees = 7;
constexpr int Levels = 8;

// 5: a winning cell (an open four, a double threat or a five); 4: two open threes; 3: a four;
// 2: an open three; 1: an open two or a three; 0: less.
int LeafLevel(Shape best, bool winning, int openThrees) {
  if (winning) return 5;
  if (openThrees >= 2) return 4;
  if (best == Shape::Four) return 3;
  if (best == Shape::OpenThree) return 2;
  return best == Shape::OpenTwo || best == Shape::Three ? 1 : 0;
}

}  // namespace

// Fitted by tools/arena/fit_leaf to 196,143 positions of 4,466 games against Pela and of Pela
// against itself (the README's strength section tells how).
const std::array<int, LeafFeatureCount> LeafWeights = {
    17,  37,  62,  117, 188,  1389, 716,  -158, -260, -497, -478, 0,   1765,  // side to move
    -20, -32, -52, -96, -207, -423, -131, -44,  -285, 126,  136,  470, 84};   // other side

void MeasureLeaf(const Position& p, Side side, const std::vector<int>& cells, LeafFeatures& out,
                 LeafFacts& facts) {
  out.fill(0);
  facts = {};
  int level[2] = {0, 0};
  for (int c : cells) {
    for (int k = 0; k < 2; ++k) {
      const Side s = k == 0 ? side : Other(side);
      int* f = out.data() + k * SideFeatures;
      int fours = 0, threes = 0;
      Shape best = Shape::None;
      for (int d = 0; d < Directions; ++d) {
        const Shape shape = p.ShapeAt(s, c, d);
        if (shape >= Shape::Two && shape <= Shape::OpenFour) ++f[static_cast<int>(shape) - 1];
        best = std::max(best, shape);
        fours += shape == Shape::Four || shape == Shape::OpenFour;
        threes += shape == Shape::OpenThree;
      }
      const bool doubleThreat = IsDoubleThreat(fours, threes);
      if (doubleThreat) {
        ++f[DoubleThreats];
      } else if (threes >= 2) {
        ++f[DoubleThrees];
      }
      // A cell from which the side wins by force if it is not stopped (a five among them).
      const bool winning = best >= Shape::OpenFour || doubleThreat;
      level[k] = std::max(level[k], LeafLevel(best, winning, threes));
      if (k == 0) {
        facts.MyFive = facts.MyFive || best == Shape::Five;
        facts.MyFour = facts.MyFour || best >= Shape::Four;
        facts.MyWinningCell = facts.MyWinningCell || winning;
      } else {
        facts.TheirFives += best == Shape::Five;
        facts.TheirFour = facts.TheirFour || best >= Shape::Four;
        facts.TheirWinningCells += winning;
      }
    }
  }
  for (int k = 0; k < 2; ++k) {
    if (level[k] > 0) out[static_cast<size_t>(k * SideFeatures + Levels + level[k] - 1)] = 1;
  }
}

int WeighLeaf(const LeafFeatures& features) {
  int value = 0;
  for (size_t i = 0; i < features.size(); ++i) value += features[i] * LeafWeights[i];
  return value;
}

}  // namespace opponent
