// How much a cell is worth as a move: the shapes the side makes there and the shapes it takes
// from the other side, weighted by a table fitted to the choices of an independent engine in
// recorded games (tools/arena/fit_moves).
#pragma once

#include <array>
#include <vector>

#include "opponent/position.h"

namespace opponent {

// A five made ranks first, a five blocked next, whatever the other shapes are worth.
constexpr int FiveValue = 1000000;

// For the side that moves, then for the other side: the directions in which the cell makes each
// shape Two to OpenFour, whether it makes a double threat, and whether two open threes without.
constexpr int MoveSideFeatures = 8;
constexpr int MoveFeatureCount = 2 * MoveSideFeatures;
using MoveFeatures = std::array<int, MoveFeatureCount>;

// Counts the features of `cell` as a move of `side`. Returns 2 when the move makes a five, 1
// when it blocks one of the other side, and 0 otherwise.
int MeasureMove(const Position& p, Side side, int cell, MoveFeatures& out);

// The weights, in hundredths of a unit of log-odds that a strong player chooses the move.
extern const std::array<int, MoveFeatureCount> MoveWeights;

int MoveValue(const Position& p, Side side, int cell);

struct RankedMove {
  int Value;
  int Cell;
};

// The candidate cells in order of MoveValue, best first, at most `most` of them.
void RankMoves(const Position& p, Side side, size_t most, std::vector<int>& scratch,
               std::vector<RankedMove>& out);

}  // namespace opponent
