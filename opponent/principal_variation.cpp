#include "opponent/principal_variation.h"

#include <algorithm>

#include "opponent/evaluation.h"
#include "opponent/move_values.h"

namespace opponent {

namespace {

// Plies from the root at most, quiescence included.
constexpr int MostPlies = 96;
// Forced blocks of fours followed at a leaf.
constexpr int QuiescenceBlocks = 8;
// A leaf's own win by fours: how many fours, and the work it may take.
constexpr int LeafFours = 8;
constexpr int64_t LeafFourNodes = 400;

// Moves tried at a quiet node: many near the root, fewer deep down.
size_t WidthAt(int ply) { return ply <= 1 ? 14 : ply <= 3 ? 11 : 9; }

uint64_t Mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Wins and losses are stored as distances from the stored node, not from the root.
int ToTable(int v, int ply) { return v > DecidedScore ? v + ply : v < -DecidedScore ? v - ply : v; }
int FromTable(int v, int ply) {
  return v > DecidedScore ? v - ply : v < -DecidedScore ? v + ply : v;
}

class Searcher {
 public:
  Searcher(Position& p, SearchTable& table, ThreatMemo& memo, WorkLimit& limit,
           std::optional<Clock::time_point> stopBy)
      : p_(p), table_(table), memo_(memo), limit_(limit), stopBy_(stopBy), lists_(MostPlies + 1) {}

  int Search(Side side, int depth, int ply, int alpha, int beta);
  bool Stopped() const { return stopped_; }
  // Whether the deadline has passed: no new depth is begun after it.
  bool Late() const { return stopBy_ && Clock::now() > *stopBy_; }

 private:
  bool Tick(int64_t work = 1);
  int Quiesce(Side side, int ply, int alpha, int beta, int blocks);
  bool Generate(Side side, int ply, int ttMove, std::vector<int>& out);
  void Order(Side side, int ply, int ttMove, std::vector<int>& moves);
  uint64_t Key(Side side) const;

  Position& p_;
  SearchTable& table_;
  ThreatMemo& memo_;
  WorkLimit& limit_;
  std::optional<Clock::time_point> stopBy_;
  std::vector<std::vector<int>> lists_;
  std::vector<int> cells_;
  std::vector<RankedMove> ranked_;
  int killers_[MostPlies + 1][2] = {};
  int64_t ticks_ = 0;
  bool stopped_ = false;
};

bool Searcher::Tick(int64_t work) {
  if (stopped_) return false;
  if (!limit_.Spend(work)) stopped_ = true;
  ticks_ += work;
  if (stopBy_ && (ticks_ & 511) < work && Clock::now() > *stopBy_) stopped_ = true;
  return !stopped_;
}

uint64_t Searcher::Key(Side side) const {
  uint64_t key = p_.Hash() ^ (side == 2 ? 0x6A09E667F3BCC909ull : 0);
  if (p_.GoalOf() == Goal::Points)
    key ^= Mix(static_cast<uint64_t>(p_.Points(1)) * 1000 + static_cast<uint64_t>(p_.Points(2)));
  return key;
}

// The table's move first, then the killers of this ply, then by value.
void Searcher::Order(Side side, int ply, int ttMove, std::vector<int>& moves) {
  ranked_.clear();
  for (int c : moves) {
    int v = MoveValue(p_, side, c);
    if (c == killers_[ply][0] || c == killers_[ply][1]) v += FiveValue;
    if (c == ttMove) v += 2 * FiveValue;
    ranked_.push_back({v, c});
  }
  std::stable_sort(ranked_.begin(), ranked_.end(),
                   [](const RankedMove& a, const RankedMove& b) { return a.Value > b.Value; });
  moves.clear();
  for (const RankedMove& r : ranked_) moves.push_back(r.Cell);
}

// The moves worth trying; true when the threats on the board forced them.
bool Searcher::Generate(Side side, int ply, int ttMove, std::vector<int>& out) {
  const Side other = Other(side);
  out.clear();
  int own[1], theirs[2];
  const int ownFives = p_.FiveCells(side, own, 1);
  const int against = p_.FiveCells(other, theirs, 2);
  // Only a point game gets here with a five to make: it scores, and play goes on.
  if (ownFives > 0) {
    out.push_back(own[0]);
    if (against > 0) out.push_back(theirs[0]);
    return true;
  }
  if (against > 0) {
    out.assign(theirs, theirs + against);
    return true;
  }
  Defences(p_, side, out);
  if (!out.empty()) {
    Order(side, ply, ttMove, out);
    return true;
  }
  RankMoves(p_, side, WidthAt(ply), cells_, ranked_);
  // Ranking weighs every candidate, as the evaluation does: that is work too.
  Tick(static_cast<int64_t>(cells_.size() / 32));
  for (const RankedMove& r : ranked_) out.push_back(r.Cell);
  if (ttMove >= 0 && p_.IsEmpty(ttMove) && std::find(out.begin(), out.end(), ttMove) == out.end())
    out.push_back(ttMove);
  Order(side, ply, ttMove, out);
  return false;
}

int Searcher::Quiesce(Side side, int ply, int alpha, int beta, int blocks) {
  const Side other = Other(side);
  if (!Tick()) return 0;
  const bool points = p_.GoalOf() == Goal::Points;
  int fives[2];
  if (!points) {
    if (p_.FiveCells(side, fives, 1) > 0) return WinScore - ply;
    const int against = p_.FiveCells(other, fives, 2);
    if (against >= 2) return -(WinScore - ply - 1);
    if (against == 1 && blocks > 0 && ply < MostPlies) {
      p_.Play(fives[0], side);
      const int v = -Quiesce(other, ply + 1, -beta, -alpha, blocks - 1);
      p_.Undo();
      return v;
    }
    const std::vector<int>& threats = p_.ThreatCells(side);
    const bool fours = against == 0 && std::any_of(threats.begin(), threats.end(), [&](int c) {
                         return p_.BestShape(side, c) >= Shape::Four;
                       });
    if (fours) {
      WorkLimit part = limit_.Part(LeafFourNodes);
      const bool wins = FindForcedWin(p_, side, {LeafFours, false}, memo_, part).has_value();
      limit_.Charge(part, LeafFourNodes);
      if (limit_.Cut()) stopped_ = true;
      if (wins) return WinScore / 2;
    }
  }
  p_.Candidates(cells_);
  // A crowded board costs more to weigh: that counts as work too.
  Tick(static_cast<int64_t>(cells_.size() / 32));
  return Evaluate(p_, side, cells_);
}

int Searcher::Search(Side side, int depth, int ply, int alpha, int beta) {
  const Side other = Other(side);
  if (!Tick()) return 0;
  const bool points = p_.GoalOf() == Goal::Points;
  int fives[2];
  if (!points) {
    if (p_.FiveCells(side, fives, 1) > 0) return WinScore - ply;
    if (p_.FiveCells(other, fives, 2) >= 2) return -(WinScore - ply - 1);
  }
  if (depth <= 0 || ply >= MostPlies) return Quiesce(side, ply, alpha, beta, QuiescenceBlocks);
  const uint64_t key = Key(side);
  int ttMove = -1;
  if (const SearchTable::Entry* e = table_.Find(key)) {
    ttMove = e->Move;
    const int v = FromTable(e->Value, ply);
    if (e->Depth >= depth &&
        (e->Kind == SearchTable::Exact || (e->Kind == SearchTable::Lower && v >= beta) ||
         (e->Kind == SearchTable::Upper && v <= alpha)))
      return v;
  }
  std::vector<int>& moves = lists_[static_cast<size_t>(ply)];
  const bool forced = Generate(side, ply, ttMove, moves);
  if (moves.empty()) {
    // A full board: the points decide.
    const int diff = p_.Points(side) - p_.Points(other);
    return diff > 0 ? WinScore - ply : diff < 0 ? -WinScore + ply : 0;
  }
  // A single answer costs the search no depth.
  const int next = moves.size() == 1 ? depth : depth - 1;
  const int alphaBefore = alpha;
  int best = -WinScore - 1, bestMove = moves.front();
  for (size_t i = 0; i < moves.size(); ++i) {
    const int cell = moves[i];
    int value;
    if (p_.Play(cell, side)) {
      value = WinScore - ply;
    } else if (i == 0) {
      value = -Search(other, next, ply + 1, -beta, -alpha);
    } else {
      // The later quiet moves are tried one ply shallower with a null window first.
      const int reduce = !forced && depth >= 3 && i >= 4 ? 1 : 0;
      value = -Search(other, next - reduce, ply + 1, -alpha - 1, -alpha);
      if (value > alpha && !stopped_ && (reduce > 0 || value < beta))
        value = -Search(other, next, ply + 1, -beta, -alpha);
    }
    p_.Undo();
    if (stopped_) return 0;
    if (value > best) {
      best = value;
      bestMove = cell;
    }
    alpha = std::max(alpha, best);
    if (alpha >= beta) {
      if (!forced && killers_[ply][0] != cell) {
        killers_[ply][1] = killers_[ply][0];
        killers_[ply][0] = cell;
      }
      break;
    }
  }
  const SearchTable::Bound kind = best >= beta          ? SearchTable::Lower
                                  : best <= alphaBefore ? SearchTable::Upper
                                                        : SearchTable::Exact;
  table_.Keep(key, depth, ToTable(best, ply), kind, bestMove);
  return best;
}

}  // namespace

void Defences(const Position& p, Side side, std::vector<int>& out) {
  const Side other = Other(side);
  out.clear();
  auto add = [&](int c) {
    if (p.IsEmpty(c) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  };
  for (int c : p.ThreatCells(other)) {
    if (!WinningCell(p, other, c)) continue;
    add(c);
    for (int d = 0; d < Directions; ++d) {
      if (p.ShapeAt(other, c, d) < Shape::OpenThree) continue;
      for (int k = -4; k <= 4; ++k) add(c + k * p.Step(d));
    }
  }
  if (out.empty()) return;
  for (int c : p.ThreatCells(side)) {
    if (p.BestShape(side, c) >= Shape::Four) add(c);
  }
}

SearchTable::SearchTable(int64_t bytes) {
  constexpr int64_t Smallest = 1 << 16, Largest = 16 << 20;
  const int64_t room = std::clamp<int64_t>(bytes > 0 ? bytes : 4 << 20, Smallest, Largest);
  size_t size = 1;
  while (static_cast<int64_t>(size * 2 * sizeof(Entry)) <= room) size *= 2;
  entries_.resize(size);
}

const SearchTable::Entry* SearchTable::Find(uint64_t key) const {
  const Entry& e = entries_[key & (entries_.size() - 1)];
  return e.Key == key && e.Depth >= 0 ? &e : nullptr;
}

void SearchTable::Keep(uint64_t key, int depth, int value, Bound kind, int move) {
  Entry& e = entries_[key & (entries_.size() - 1)];
  // A deeper result of the same position is worth more than a shallower one.
  if (e.Key == key && e.Depth > depth && kind != Exact) return;
  e = {key, value, static_cast<int16_t>(move), static_cast<int8_t>(std::min(depth, 127)), kind};
}

std::vector<RootScore> SearchRootMoves(Position& p, Side side, const std::vector<int>& moves,
                                       const DeepeningLimits& bounds, SearchTable& table,
                                       ThreatMemo& memo, WorkLimit& limit) {
  Searcher search(p, table, memo, limit, bounds.StopBy);
  const Side other = Other(side);
  std::vector<RootScore> order;
  for (int c : moves) order.push_back({c, 0});
  for (int depth = 1; depth <= bounds.MostDepth && !search.Late(); ++depth) {
    std::vector<RootScore> scored = order;
    int alpha = -WinScore - 1;
    size_t best = 0;
    bool found = false;
    for (size_t i = 0; i < scored.size(); ++i) {
      int value;
      if (p.Play(scored[i].Cell, side)) {
        value = WinScore;
      } else if (i == 0) {
        value = -search.Search(other, depth - 1, 1, -WinScore - 1, -alpha);
      } else {
        value = -search.Search(other, depth - 1, 1, -alpha - 1, -alpha);
        if (value > alpha && !search.Stopped())
          value = -search.Search(other, depth - 1, 1, -WinScore - 1, -alpha);
      }
      p.Undo();
      if (search.Stopped()) break;
      scored[i].Value = value;
      if (value > alpha) {
        alpha = value;
        best = i;
        found = true;
      }
    }
    if (search.Stopped()) {
      // A depth cut short keeps the order of the last whole one, but a move it proved
      // better than the first goes first.
      if (found && best > 0)
        std::rotate(order.begin(), order.begin() + best, order.begin() + best + 1);
      break;
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const RootScore& a, const RootScore& b) { return a.Value > b.Value; });
    order = scored;
    // A win or loss found is not changed by looking deeper.
    if (order.front().Value > DecidedScore || order.front().Value < -DecidedScore) break;
  }
  return order;
}

}  // namespace opponent
