#include "brain/time_manager.h"

#include <algorithm>
#include <optional>

namespace brain {

namespace {

// A tenth of a limit, and at least 50 ms of a short one (at most half of it).
int Reserve(int limitMs) { return std::max(limitMs / 10, std::min(limitMs / 2, 50)); }

// What the process itself takes beside the search's tables.
constexpr int64_t ProcessBytes = 16 << 20;

}  // namespace

bool MatchLimited(const TimeLimits& limits) {
  return limits.LeftMs >= 0 && limits.LeftMs != NoLimitMs && limits.MatchMs != 0 &&
         limits.MatchMs != NoLimitMs;
}

int MoveBudgetMs(const TimeLimits& limits) {
  std::optional<int> budget;
  if (limits.TurnMs == 0) budget = FastestBudgetMs;
  if (limits.TurnMs > 0) budget = limits.TurnMs - Reserve(limits.TurnMs);
  if (MatchLimited(limits)) {
    // The fastest move takes a millisecond of budget and the overrun beyond it.
    const int64_t laterMoves =
        int64_t{limits.MovesLeft} * (1 + MoveOverheadMs + std::max(limits.OverrunMs, 0));
    const int64_t spare = limits.LeftMs - Reserve(limits.LeftMs) - laterMoves;
    const int share = static_cast<int>(std::max<int64_t>(spare, 0) / MovesToGo);
    budget = std::min(budget.value_or(share), share);
  }
  return std::max(budget.value_or(DefaultBudgetMs), 1);
}

int64_t TableBytes(int64_t maxMemory) {
  if (maxMemory <= 0) return 0;
  return std::max<int64_t>(maxMemory > 2 * ProcessBytes ? maxMemory - ProcessBytes : maxMemory / 2,
                           1);
}

}  // namespace brain
