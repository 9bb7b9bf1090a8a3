// How much a cell is worth to a side: the shapes it makes there in all four directions.
#pragma once

#include <vector>

#include "opponent/position.h"

namespace opponent {

constexpr int FiveValue = 1000000;
// At least this much: an open four, two fours or a four and an open three.
constexpr int DoubleThreatValue = 12000;

// The shapes `side` makes at `cell`, with bonuses for a double threat.
int CellValue(const Position& p, Side side, int cell);

// A move for `side` is worth what it makes plus most of what it takes from the other side.
int MoveValue(const Position& p, Side side, int cell);

struct RankedMove {
  int Value;
  int Cell;
};

// The candidate cells in order of MoveValue, best first, at most `most` of them.
void RankMoves(const Position& p, Side side, size_t most, std::vector<int>& scratch,
               std::vector<RankedMove>& out);

}  // namespace opponent
