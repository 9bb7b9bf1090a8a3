// The time manager of tournament play: how long one move may take, from the limits the
// manager sends with INFO (timeout_turn, timeout_match, time_left; milliseconds).
#pragma once

#include <cstdint>
#include <limits>

namespace brain {

// The protocol's value for "no limit" in time_left and timeout_match.
constexpr int NoLimitMs = std::numeric_limits<int32_t>::max();
// A move's budget when the manager gives no limit at all.
constexpr int DefaultBudgetMs = 200;
// timeout_turn 0 asks for a move as fast as possible.
constexpr int FastestBudgetMs = 20;
// What the manager counts for a move beyond its search: reading, writing and being woken on a
// busy machine, none of which the brain can time itself.
constexpr int MoveOverheadMs = 5;
// A match limit is shared out as if this many own moves were still to come.
constexpr int MovesToGo = 20;

struct TimeLimits {
  int TurnMs = -1;    // -1: not given
  int MatchMs = -1;   // 0 or NoLimitMs: none
  int LeftMs = -1;    // what is left of the match; NoLimitMs: no match limit
  int MovesLeft = 0;  // own moves the board still has room for
  int OverrunMs = 0;  // how far a move has lately run past its budget
};

// The time the next move may take, in milliseconds, at least 1. Part of each limit is kept
// back for reading, writing and the process itself; of a match limit, also what the fastest
// move costs for each move still to come, so that a long game ends on the board, not the clock.
int MoveBudgetMs(const TimeLimits& limits);

// Whether a match limit is in force, so that time a move leaves unused serves later moves.
bool MatchLimited(const TimeLimits& limits);

// The bytes the search's tables may take under a max_memory of `maxMemory` (0: no limit, and 0).
int64_t TableBytes(int64_t maxMemory);

}  // namespace brain
