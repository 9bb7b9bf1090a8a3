// Alpha-beta over the best few candidate moves, with a pattern evaluation that also counts
// points, for the point game in which a five scores and play goes on.
#pragma once

#include <vector>

#include "opponent/position.h"
#include "opponent/work_limit.h"

namespace opponent {

struct TreeBounds {
  int Depth;  // plies
  int Width;  // moves tried at each node below the root
};

struct RootScore {
  int Cell;
  int Value;  // for the side to move
};

// Scores each of `moves` for `side` (to move); a move found more than `margin` worse than the
// best so far gets only an upper bound. The position is left as it was.
std::vector<RootScore> ScoreRootMoves(Position& p, Side side, const std::vector<int>& moves,
                                      const TreeBounds& bounds, int margin, WorkLimit& limit);

constexpr int WinScore = 100000000;

}  // namespace opponent
