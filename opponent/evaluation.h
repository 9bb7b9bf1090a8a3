// A static value of a quiet position for the side to move: the line shapes both sides could
// make next, the side to move one tempo ahead, and in a point game the points.
#pragma once

#include <vector>

#include "opponent/position.h"

namespace opponent {

constexpr int WinScore = 100000000;
// Scores beyond this are wins or losses found by search, a ply nearer for each ply less.
constexpr int DecidedScore = WinScore - 1000;
// One point of a point game outweighs any shape.
constexpr int PointValue = 60000;

// A cell from which the side wins by force if the other side ignores it: an open four,
// two fours, or a four and an open three.
bool WinningCell(const Position& p, Side side, int cell);

// `cells` are the candidate cells of `p` (Position::Candidates).
int Evaluate(const Position& p, Side side, const std::vector<int>& cells);

}  // namespace opponent
