// What the alpha-beta weighs at its leaves: counts of the shapes both sides can make, each count
// weighted by a table fitted to the results of recorded games (tools/arena/fit_leaf).
#pragma once

#include <array>
#include <vector>

#include "opponent/position.h"

namespace opponent {

// For the side to move, then for the other side: the cell-and-direction counts of the shapes Two
// to OpenFour, the cells of a double threat, the cells of two open threes, and five flags for
// the level of the side's best cell (see LeafLevel).
constexpr int SideFeatures = 13;
constexpr int LeafFeatureCount = 2 * SideFeatures;
using LeafFeatures = std::array<int, LeafFeatureCount>;

// The tactical facts the leaf's verdict needs beside the counts.
struct LeafFacts {
  bool MyFive = false, MyFour = false, MyWinningCell = false, TheirFour = false;
  int TheirFives = 0, TheirWinningCells = 0;
};

// Counts the features over `cells` (the candidates) for `side` to move.
void MeasureLeaf(const Position& p, Side side, const std::vector<int>& cells, LeafFeatures& out,
                 LeafFacts& facts);

// The weights, in thousandths of a unit of log-odds that the side to move wins.
extern const std::array<int, LeafFeatureCount> LeafWeights;

int WeighLeaf(const LeafFeatures& features);

}  // namespace opponent
