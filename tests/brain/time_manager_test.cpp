/*
 * Checks how the limits given by a manager become a budget in milliseconds for one move, and how a
 * memory limit becomes a size for the tables. The first test compares single budgets, the second
 * plays a whole match on a simulated clock, and the third covers memory.
 */
#include "brain/time_manager.h"

#include <gtest/gtest.h>

namespace {

using brain::NoLimitMs;
using brain::TimeLimits;

// The budget, and whether time a move leaves unused serves later moves (a match limit).
TEST(TimeManager, AMoveTakesItsShareOfTheTightestLimit) {
  struct Case {
    const char* What;
    TimeLimits Limits;
    int Budget;
    bool Match;
  };
  // The limits are the turn, the match and the time left, then the moves to come and the overrun;
  // -1 stands for a limit not sent. With 100000 ms left a tenth goes off, and a twentieth of the
  // remaining 90000 is 4500. The tighter limit wins, and a match that is over still gets 1 ms.
  for (const Case& c : {
           Case{"no limit given", {}, brain::DefaultBudgetMs, false},
           Case{"a second a move", {1000, -1, -1}, 900, false},
           Case{"a short turn keeps 50 ms back", {120, -1, -1}, 70, false},
           Case{"a very short turn keeps half", {30, -1, -1}, 15, false},
           Case{"as fast as possible", {0, -1, -1}, brain::FastestBudgetMs, false},
           Case{"no match limit", {1000, 0, NoLimitMs}, 900, false},
           Case{"no match limit, the other spelling", {1000, NoLimitMs, NoLimitMs}, 900, false},
           Case{"time left without limit, no match limit sent", {1000, -1, NoLimitMs}, 900, false},
           Case{"a match limit alone", {-1, 180000, 100000}, 4500, true},
           Case{"the match nearly over", {5000, 180000, 1000}, 45, true},
           Case{"the match over", {5000, 180000, 0}, 1, true},
           Case{"time left without a match limit sent", {1000, -1, 5000}, 225, true},
           Case{"the largest turn", {NoLimitMs, -1, -1}, NoLimitMs - NoLimitMs / 10, false},
           Case{"the board's room kept back", {5000, 180000, 1000, 100, 0}, 15, true},
           Case{"and the overrun of each move", {5000, 180000, 10000, 100, 9}, 375, true},
           Case{"too little for the moves to come", {5000, 180000, 300, 200, 5}, 1, true},
       }) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(brain::MoveBudgetMs(c.Limits), c.Budget);
    EXPECT_EQ(brain::MatchLimited(c.Limits), c.Match);
  }
}

// Each move runs a steady overrun past its budget, as a loaded machine makes it, the manager
// counts some latency beside it, and the board fills to the last cell: the clock must last.
TEST(TimeManager, ALongGameEndsWithTimeLeftOnTheClock) {
  struct Case {
    int MatchMs, TurnMs, Moves, OverrunMs, LatencyMs;
  };
  for (const Case& c : {Case{3000, 300, 200, 4, 3}, Case{12000, 1000, 200, 10, 5},
                        Case{180000, 30000, 396, 25, 1}, Case{1000, 0, 50, 2, 5}}) {
    SCOPED_TRACE(c.MatchMs);
    int64_t left = c.MatchMs;
    // The current move is counted in moves. The loop also stops once the clock is below zero, so a
    // loss is not hidden by later moves.
    for (int moves = c.Moves; moves > 0 && left >= 0; --moves) {
      const TimeLimits limits{c.TurnMs, c.MatchMs, static_cast<int>(left), moves, c.OverrunMs};
      // The first case loses 200 x 7 = 1400 of its 3000 ms to overrun and latency, whatever the
      // budgets are.
      left -= brain::MoveBudgetMs(limits) + c.OverrunMs + c.LatencyMs;
    }
    EXPECT_GE(left, 0);
  }
}

TEST(TimeManager, TheTablesGetTheMemoryThatIsLeftBesideTheProcess) {
  EXPECT_EQ(brain::TableBytes(0), 0);  // no limit
  EXPECT_EQ(brain::TableBytes(-5), 0);
  // 16 MiB are kept for the process, but a small limit is halved instead. A limit of 1 must not
  // give 0, which means no limit.
  EXPECT_EQ(brain::TableBytes(1073741824), 1073741824 - (16 << 20));
  EXPECT_EQ(brain::TableBytes(10 << 20), 5 << 20);
  EXPECT_EQ(brain::TableBytes(1), 1);
}

}  // namespace
