// Strength 3's tree: a principal-variation search, deeper and deeper, over moves that the
// threats on the board restrict, with a table of searched positions, a quiescence of fours
// at the leaves and the static evaluation of both sides' shapes.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "opponent/position.h"
#include "opponent/threat_search.h"
#include "opponent/tree_search.h"
#include "opponent/work_limit.h"

namespace opponent {

// Searched positions by hash, side to move and points: the value found, whether it is exact
// or a bound, how deep it was searched, and the best move.
class SearchTable {
 public:
  // Room for about `bytes` (a small table when 0).
  explicit SearchTable(int64_t bytes);

  enum Bound : uint8_t { Exact, Lower, Upper };
  struct Entry {
    uint64_t Key = 0;
    int32_t Value = 0;
    int16_t Move = -1;
    int8_t Depth = -1;
    Bound Kind = Exact;
  };
  const Entry* Find(uint64_t key) const;
  void Keep(uint64_t key, int depth, int value, Bound kind, int move);
  size_t Bytes() const { return entries_.size() * sizeof(Entry); }

 private:
  std::vector<Entry> entries_;
};

struct DeepeningLimits {
  int MostDepth;                            // plies
  std::optional<Clock::time_point> StopBy;  // no new depth begins, and the current one ends, then
};

// The moves that may stop the other side's winning cells (an open four, two fours, a four and
// an open three to make): those cells, the empty cells of their lines within four steps, and
// own fours, which must be answered first; nothing when the other side has no such cell.
void Defences(const Position& p, Side side, std::vector<int>& out);

// Scores each of `moves` for `side` (to move), the best first: the moves ordered by the last
// depth searched to its end (and a better move of a depth cut short), with their values
// (exact for the first, bounds for the rest). The position is left as it was.
std::vector<RootScore> SearchRootMoves(Position& p, Side side, const std::vector<int>& moves,
                                       const DeepeningLimits& bounds, SearchTable& table,
                                       ThreatMemo& memo, WorkLimit& limit);

}  // namespace opponent
