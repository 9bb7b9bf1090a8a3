// Alpha-beta over the best few candidate moves, with a pattern evaluation that also counts
// points, for the point game in which a five scores and play goes on.
#pragma once

#include <cstdint>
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

// Positions the alpha-beta has searched: what their value is known to be, and the move that
// was best there, tried first when the position comes again (by another order of the same
// moves, or in a deeper round).
class TreeMemo {
 public:
  enum class Bound : uint8_t { Exact, AtLeast, AtMost };
  // 16 bytes: a cell of the largest padded board and a tree's depth fit the small fields.
  struct Entry {
    uint64_t Key = 0;
    int32_t Value = 0;
    int16_t Cell = -1;
    int8_t Depth = -1;
    TreeMemo::Bound Bound = Bound::Exact;
  };
  const Entry* Find(uint64_t key) const;
  void Keep(const Entry& entry);

 private:
  static constexpr size_t Size = 1 << 15;
  std::vector<Entry> entries_;  // made at the first Keep: a move without a tree needs none
};

// Scores each of `moves` for `side` (to move); a move found more than `margin` worse than the
// best so far gets only an upper bound. The position is left as it was.
std::vector<RootScore> ScoreRootMoves(Position& p, Side side, const std::vector<int>& moves,
                                      const TreeBounds& bounds, int margin, WorkLimit& limit,
                                      TreeMemo& memo);

constexpr int WinScore = 100000000;

}  // namespace opponent
