#include "opponent/tree_search.h"

#include <algorithm>

#include "opponent/leaf_value.h"
#include "opponent/move_values.h"

namespace opponent {

namespace {

constexpr int PointValue = 60000;
// The position and, in a point game, the points, which its cells alone may not tell. Its
// marks count the plies, so a position comes again only at the same ply, with the same side
// to move: wins counted in plies from the root hold as they are.
uint64_t KeyOf(const Position& p) {
  uint64_t key = p.Hash();
  key ^= static_cast<uint64_t>(p.Points(1)) * 0xC2B2AE3D27D4EB4Full;
  key ^= static_cast<uint64_t>(p.Points(2)) * 0x165667B19E3779F9ull;
  return key;
}

class TreeSearch {
 public:
  TreeSearch(Position& p, const TreeBounds& b, WorkLimit& limit, TreeMemo& memo)
      : p_(p), bounds_(b), limit_(limit), memo_(memo), ranked_(static_cast<size_t>(b.Depth + 1)) {}

  int Search(Side side, int depth, int ply, int alpha, int beta);
  int Evaluate(Side side);

 private:
  Position& p_;
  TreeBounds bounds_;
  WorkLimit& limit_;
  TreeMemo& memo_;
  std::vector<int> scratch_;
  std::vector<std::vector<RankedMove>> ranked_;
};

int TreeSearch::Evaluate(Side side) {
  p_.Candidates(scratch_);
  // A crowded board costs more to weigh: that counts as work too.
  limit_.Spend(static_cast<int64_t>(scratch_.size() / 32));
  LeafFeatures features;
  LeafFacts f;
  MeasureLeaf(p_, side, scratch_, features, f);
  int score = WeighLeaf(features);
  const bool points = p_.GoalOf() == Goal::Points;
  // The side to move makes its threat first: a five, or a double threat the other side
  // cannot answer with a four, all but decides; two double threats of the other side likewise.
  if (f.MyFive) {
    if (!points) return WinScore / 2;
    score += PointValue;
  } else if (f.TheirFives >= 2) {
    if (!points) return -WinScore / 2;
    score -= PointValue;
  } else if (f.TheirFives == 0 && f.MyWinningCell && !f.TheirFour) {
    if (!points) return WinScore / 4;
    score += PointValue * 3 / 4;
  } else if (f.TheirWinningCells >= 2 && !f.MyFour) {
    score -= PointValue / 2;
  }
  if (points) score += (p_.Points(side) - p_.Points(Other(side))) * PointValue;
  return score;
}

int TreeSearch::Search(Side side, int depth, int ply, int alpha, int beta) {
  const Side other = Other(side);
  if (depth == 0 || !limit_.Spend()) return Evaluate(side);
  int fives[2], blocks[2];
  const int ownFives = p_.FiveCells(side, fives, 1);
  const bool points = p_.GoalOf() == Goal::Points;
  if (ownFives > 0 && !points) return WinScore - ply;
  const uint64_t key = KeyOf(p_);
  int hinted = -1;
  if (const TreeMemo::Entry* known = memo_.Find(key)) {
    hinted = known->Cell;
    const int v = known->Value;
    using B = TreeMemo::Bound;
    if (known->Depth >= depth &&
        (known->Bound == B::Exact || (known->Bound == B::AtLeast && v >= beta) ||
         (known->Bound == B::AtMost && v <= alpha)))
      return v;
  }
  std::vector<RankedMove>& moves = ranked_[static_cast<size_t>(depth)];
  const int against = p_.FiveCells(other, blocks, 2);
  if (ownFives > 0) {
    moves.assign(1, {0, fives[0]});
    if (against > 0) moves.push_back({0, blocks[0]});
  } else if (against > 0) {
    moves.clear();
    for (int i = 0; i < against; ++i) moves.push_back({0, blocks[i]});
  } else {
    RankMoves(p_, side, static_cast<size_t>(bounds_.Width), scratch_, moves);
    // Ranking weighs every candidate, as the evaluation does: that is work too.
    limit_.Spend(static_cast<int64_t>(scratch_.size() / 32));
  }
  if (moves.empty()) {
    // A full board: the points decide.
    const int diff = p_.Points(side) - p_.Points(other);
    return diff > 0 ? WinScore - ply : diff < 0 ? -WinScore + ply : 0;
  }
  const auto first = std::find_if(moves.begin(), moves.end(),
                                  [hinted](const RankedMove& m) { return m.Cell == hinted; });
  if (first != moves.end()) std::rotate(moves.begin(), first, first + 1);
  const int alphaBefore = alpha;
  int best = -WinScore - 1;
  int bestCell = moves.front().Cell;
  for (size_t i = 0; i < moves.size(); ++i) {
    const int cell = moves[i].Cell;
    const bool won = p_.Play(cell, side);
    const int value = won ? WinScore - ply : -Search(other, depth - 1, ply + 1, -beta, -alpha);
    p_.Undo();
    if (value > best) {
      best = value;
      bestCell = cell;
    }
    if (best > alpha) alpha = best;
    if (alpha >= beta) break;
  }
  // A search cut short by the budget knows less than its depth says.
  if (!limit_.Out()) {
    using B = TreeMemo::Bound;
    const B bound = best <= alphaBefore ? B::AtMost : best >= beta ? B::AtLeast : B::Exact;
    memo_.Keep({key, best, static_cast<int16_t>(bestCell), static_cast<int8_t>(depth), bound});
  }
  return best;
}

}  // namespace

const TreeMemo::Entry* TreeMemo::Find(uint64_t key) const {
  if (entries_.empty()) return nullptr;
  const Entry& e = entries_[key & (Size - 1)];
  return e.Key == key && e.Depth >= 0 ? &e : nullptr;
}

void TreeMemo::Keep(const Entry& entry) {
  if (entries_.empty()) entries_.resize(Size);
  entries_[entry.Key & (Size - 1)] = entry;
}

std::vector<RootScore> ScoreRootMoves(Position& p, Side side, const std::vector<int>& moves,
                                      const TreeBounds& bounds, int margin, WorkLimit& limit,
                                      TreeMemo& memo) {
  TreeSearch search(p, bounds, limit, memo);
  std::vector<RootScore> scores;
  int best = -WinScore - 1;
  for (int cell : moves) {
    const bool won = p.Play(cell, side);
    const int alpha = std::max(-WinScore - 1, best - margin);
    const int value =
        won ? WinScore : -search.Search(Other(side), bounds.Depth - 1, 1, -WinScore - 1, -alpha);
    p.Undo();
    scores.push_back({cell, value});
    best = std::max(best, value);
  }
  return scores;
}

}  // namespace opponent
