#include <algorithm>

#include "opponent/line_patterns.h"
#include "opponent/move_values.h"
#include "opponent/opponent.h"
#include "opponent/position.h"
#include "opponent/strength.h"
#include "opponent/threat_search.h"
#include "opponent/tree_search.h"

namespace opponent {

namespace {

// splitmix64: small, and the same sequence on every machine.
class Noise {
 public:
  explicit Noise(uint64_t seed) : state_(seed) {}
  int Below(int bound) {
    if (bound <= 0) return 0;
    state_ += 0x9E3779B97F4A7C15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<int>((z ^ (z >> 31)) % static_cast<uint64_t>(bound));
  }

 private:
  uint64_t state_;
};

class Chooser {
 public:
  Chooser(Position& p, Side side, const Profile& profile, uint64_t seed, MoveBudget& budget,
          ThreatMemo& memo, TreeMemo& tree)
      : p_(p),
        me_(side),
        them_(Other(side)),
        profile_(profile),
        noise_(seed ^ (static_cast<uint64_t>(p.Stones()) << 32)),
        limit_(0, budget),
        memo_(memo),
        tree_(tree) {}

  int Choose();
  // The choice was forced or a sure win: deeper rounds cannot change it.
  bool Settled() const { return settled_; }
  // Every move it checked left the other side a forced win: a shallower round's choice,
  // which at least stops the nearer threats, is worth more.
  bool Hopeless() const { return hopeless_; }

 private:
  std::optional<int> ForcedMove();
  bool HasForcedWin(Side side, int depth, bool threes);
  std::vector<int> RootMoves();
  // How a move's safety is checked: against wins by fours alone, or also by threes, the
  // defence's own fours left out (quick) or counted (exact).
  enum class Check { Fours, Quick, Exact };
  bool Loses(int cell, Check check, WorkLimit& pool);
  std::vector<int> SafeMoves(const std::vector<int>& tried, Check check);
  bool KeepSafeMoves(std::vector<int>& moves);
  std::vector<int> Order(const std::vector<int>& moves);

  Position& p_;
  Side me_, them_;
  const Profile profile_;
  Noise noise_;
  WorkLimit limit_;
  ThreatMemo& memo_;
  TreeMemo& tree_;
  std::vector<int> scratch_;
  bool settled_ = false;
  bool hopeless_ = false;
};

// Fives decide before anything else: take one, or block the other side's.
std::optional<int> Chooser::ForcedMove() {
  int own[1], theirs[2];
  const int ownFives = p_.FiveCells(me_, own, 1);
  const int theirFives = p_.FiveCells(them_, theirs, 2);
  if (ownFives > 0) {
    const int limit = p_.PointLimit();
    const bool theyWinNext = limit > 0 && p_.Points(them_) + 1 >= limit;
    const bool iWinNow = p_.GoalOf() != Goal::Points || limit == 0 || p_.Points(me_) + 1 >= limit;
    // In a point game near the limit a point of mine loses if theirs comes next and wins.
    if (iWinNow || !theyWinNext || theirFives != 1) return own[0];
    return theirs[0];
  }
  if (theirFives == 1) return theirs[0];
  if (theirFives == 2)
    return MoveValue(p_, me_, theirs[1]) > MoveValue(p_, me_, theirs[0]) ? theirs[1] : theirs[0];
  return std::nullopt;
}

// A warning may err on the side of caution: the defence's own fours are left out.
bool Chooser::HasForcedWin(Side side, int depth, bool threes) {
  WorkLimit part = limit_.Part(profile_.ThreatNodes);
  return depth > 0 && FindForcedWin(p_, side, {depth, threes, false}, memo_, part).has_value();
}

std::vector<int> Chooser::RootMoves() {
  std::vector<RankedMove> ranked;
  RankMoves(p_, me_, static_cast<size_t>(profile_.RootWidth), scratch_, ranked);
  std::vector<int> moves;
  for (const RankedMove& r : ranked) moves.push_back(r.Cell);
  return moves;
}

// Whether the other side has a forced win after `cell`: by fours, or also by threes, quickly
// (its threes taken as unanswerable by fours, which errs on the side of caution) or exactly.
bool Chooser::Loses(int cell, Check check, WorkLimit& pool) {
  const int64_t given = std::min(profile_.CheckNodes, pool.Left());
  WorkLimit part = pool.Part(given);
  p_.Play(cell, me_);
  bool lost = FindForcedWin(p_, them_, {profile_.VcfDepth, false}, memo_, part).has_value();
  if (!lost && check != Check::Fours && profile_.GuardDepth > 0) {
    lost = FindForcedWin(p_, them_, {profile_.GuardDepth, true, check == Check::Exact}, memo_, part)
               .has_value();
  }
  p_.Undo();
  pool.Charge(part, given);
  return lost;
}

// The moves of `tried` that `check` finds safe, at most the root's width of them. The checks
// share one bound, so that all of them together stay within it.
std::vector<int> Chooser::SafeMoves(const std::vector<int>& tried, Check check) {
  WorkLimit pool = limit_.Part(profile_.SafetyNodes);
  std::vector<int> safe;
  for (int cell : tried) {
    if (pool.Out() || safe.size() >= static_cast<size_t>(profile_.RootWidth)) break;
    if (!Loses(cell, check, pool)) safe.push_back(cell);
  }
  return safe;
}

// Under a forced win of the other side, only moves after which it has none are worth trying;
// own fours are among them, since they must be answered first. When the quick check leaves
// none, the exact one may still find a way out. False when neither finds a safe move; the
// moves are then those that at least stop every win by fours, which no defence survives.
bool Chooser::KeepSafeMoves(std::vector<int>& moves) {
  std::vector<RankedMove> ranked;
  RankMoves(p_, me_, static_cast<size_t>(profile_.RootWidth * 2), scratch_, ranked);
  for (int c : scratch_) {
    if (p_.BestShape(me_, c) >= Shape::Four) ranked.push_back({0, c});
  }
  std::vector<int> tried;
  for (const RankedMove& r : ranked) {
    if (std::find(tried.begin(), tried.end(), r.Cell) == tried.end()) tried.push_back(r.Cell);
  }
  for (Check check : {Check::Quick, Check::Exact}) {
    const std::vector<int> safe = SafeMoves(tried, check);
    if (!safe.empty()) {
      moves = safe;
      return true;
    }
  }
  const std::vector<int> stopping = SafeMoves(tried, Check::Fours);
  if (!stopping.empty()) moves = stopping;
  return false;
}

// The moves, best first by the search (or by value alone), with the strength's noise.
std::vector<int> Chooser::Order(const std::vector<int>& moves) {
  std::vector<RootScore> scores;
  if (profile_.TreeDepth == 0) {
    for (int c : moves) scores.push_back({c, MoveValue(p_, me_, c)});
  } else {
    WorkLimit part = limit_.Part(profile_.TreeNodes);
    scores = ScoreRootMoves(p_, me_, moves, {profile_.TreeDepth, profile_.TreeWidth},
                            profile_.Noise, part, tree_);
  }
  for (RootScore& s : scores) s.Value += noise_.Below(profile_.Noise + 1);
  std::stable_sort(scores.begin(), scores.end(),
                   [](const RootScore& a, const RootScore& b) { return a.Value > b.Value; });
  std::vector<int> order;
  for (const RootScore& s : scores) order.push_back(s.Cell);
  return order;
}

int Chooser::Choose() {
  settled_ = true;
  if (auto forced = ForcedMove()) return *forced;
  if (profile_.VcfDepth > 0) {
    WorkLimit part = limit_.Part(profile_.ThreatNodes);
    if (auto win = FindForcedWin(p_, me_, {profile_.VcfDepth, false}, memo_, part)) return *win;
  }
  settled_ = false;
  std::vector<int> moves = RootMoves();
  bool threatened = false;
  if (profile_.Defends) {
    const bool vcf = HasForcedWin(them_, profile_.VcfDepth, false);
    if (!vcf && profile_.VctDepth > 0) {
      WorkLimit part = limit_.Part(profile_.ThreatNodes);
      if (auto win = FindForcedWin(p_, me_, {profile_.VctDepth, true}, memo_, part)) {
        settled_ = true;
        return *win;
      }
    }
    threatened = vcf || HasForcedWin(them_, profile_.GuardDepth, true);
    if (threatened) hopeless_ = !KeepSafeMoves(moves);
  }
  const std::vector<int> order = Order(moves);
  if (profile_.Defends && !threatened) {
    // The search's choice may still open a forced win deeper than the search looked.
    WorkLimit pool = limit_.Part(profile_.SafetyNodes);
    constexpr size_t MostChecked = 4;
    for (size_t i = 0; i < order.size() && i < MostChecked; ++i) {
      if (!Loses(order[i], Check::Quick, pool)) return order[i];
    }
    hopeless_ = true;
  }
  return order.front();
}

}  // namespace

std::optional<Move> ChooseMove(const Board& board, Cell side, const Rules& rules,
                               const Settings& settings) {
  const Side me = side == Cell::Nought ? 2 : 1;
  // No game scores more than a five for every five cells: larger scores mean nothing more,
  // and bounded they keep the search's sums in range.
  Rules bounded = rules;
  const int mostPoints = static_cast<int>(board.Cells.size() / 5);
  bounded.OwnPoints = std::clamp(rules.OwnPoints, 0, mostPoints);
  bounded.OtherPoints = std::clamp(rules.OtherPoints, 0, mostPoints);
  Position position(board, bounded, me);
  std::vector<int> candidates;
  position.Candidates(candidates);
  if (candidates.empty()) return std::nullopt;
  if (candidates.size() == 1) return position.MoveOf(candidates.front());
  const Profile& base = ProfileFor(settings.Strength);
  const SearchLimits& limits = settings.Limits;
  // With a deadline and no node count, the clock alone ends the deepening.
  constexpr int64_t Unbounded = int64_t{1} << 60;
  const int64_t nodes = limits.Nodes > 0  ? limits.Nodes
                        : limits.Deadline ? Unbounded
                                          : base.MoveNodes;
  MoveBudget budget(nodes, limits.Deadline);
  int chosen = candidates.front();
  // What one round learns holds in the next.
  ThreatMemo memo;
  TreeMemo tree;
  const int rounds = limits.Deadline && limits.TurnTimeOnly ? base.TurnRounds : base.Rounds;
  for (int round = 0; round < rounds; ++round) {
    const int64_t nodesBefore = budget.Used();
    const Clock::time_point start = Clock::now();
    Chooser chooser(position, me, Deepened(base, round), settings.Seed, budget, memo, tree);
    const int cell = chooser.Choose();
    // A round cut short by the budget is worth less than the whole one before it.
    if ((budget.Out() || chooser.Hopeless()) && round > 0) break;
    chosen = cell;
    if (chooser.Settled()) break;
    // The next round takes about three times this one's work: start it only if it can end,
    // or, when time not used is lost anyway, if it has at least this round's time.
    constexpr int Growth = 3;
    const int timeGrowth = limits.TurnTimeOnly ? 1 : Growth;
    if (!budget.Affords((budget.Used() - nodesBefore) * Growth,
                        (Clock::now() - start) * timeGrowth))
      break;
  }
  return position.MoveOf(chosen);
}

void PrepareTables() {
  PatternsFor(Goal::FirstFive);
  PatternsFor(Goal::ExactFive);
}

}  // namespace opponent
