#include "opponent/threat_search.h"

#include <algorithm>
#include <vector>

namespace opponent {

namespace {

// A cell from which the side wins by force if the other side ignores it: an open four,
// two fours, or a four and an open three.
bool WinningCell(const Position& p, Side side, int cell) {
  int fours = 0, threes = 0;
  for (int d = 0; d < Directions; ++d) {
    const Shape s = p.ShapeAt(side, cell, d);
    if (s >= Shape::OpenFour) return true;
    fours += s == Shape::Four;
    threes += s == Shape::OpenThree;
  }
  return fours >= 2 || (fours == 1 && threes >= 1);
}

class ThreatSearch {
 public:
  ThreatSearch(Position& p, Side attacker, const ThreatBounds& b, WorkLimit& limit)
      : p_(p), a_(attacker), d_(Other(attacker)), bounds_(b), limit_(limit),
        lists_(static_cast<size_t>(2 * b.depth + 4)) {}

  bool AttackerWins(int depth, int* first);

 private:
  bool DefenderLoses(int depth);
  void AttackerMoves(int depth, std::vector<int>& out);
  void DefenderReplies(std::vector<int>& out);
  std::vector<int>& List(int depth, int which) { return lists_[static_cast<size_t>(2 * depth + which)]; }

  Position& p_;
  Side a_, d_;
  ThreatBounds bounds_;
  WorkLimit& limit_;
  std::vector<std::vector<int>> lists_;
};

void ThreatSearch::AttackerMoves(int depth, std::vector<int>& out) {
  out.clear();
  std::vector<std::pair<int, int>> ranked;
  for (int c : p_.ThreatCells(a_)) {
    const Shape s = p_.BestShape(a_, c);
    int rank = 0;
    if (WinningCell(p_, a_, c)) {
      rank = 3;
    } else if (s == Shape::Four) {
      rank = 2;
    } else if (bounds_.threes && depth > 1 && s == Shape::OpenThree) {
      rank = 1;
    }
    if (rank > 0) ranked.push_back({-(rank * 16 + static_cast<int>(p_.BestShape(d_, c))), c});
  }
  std::sort(ranked.begin(), ranked.end());
  constexpr size_t MostThreats = 14;
  for (const auto& r : ranked) {
    if (out.size() >= MostThreats && r.first > -32) break;
    out.push_back(r.second);
  }
}

// Against a three: take any cell where the attacker would make a four, or play a four.
void ThreatSearch::DefenderReplies(std::vector<int>& out) {
  out.clear();
  for (int c : p_.ThreatCells(a_)) {
    if (p_.BestShape(a_, c) >= Shape::Four) out.push_back(c);
  }
  for (int c : p_.ThreatCells(d_)) {
    if (p_.BestShape(d_, c) >= Shape::Four && p_.BestShape(a_, c) < Shape::Four) out.push_back(c);
  }
}

bool ThreatSearch::AttackerWins(int depth, int* first) {
  if (!limit_.Spend()) return false;
  int fives[2];
  if (p_.FiveCells(a_, fives, 1) > 0) {
    if (first) *first = fives[0];
    return true;
  }
  const int against = p_.FiveCells(d_, fives, 2);
  if (against >= 2 || depth == 0) return false;
  std::vector<int>& moves = List(depth, 0);
  if (against == 1) {
    moves.assign(1, fives[0]);  // the attacker must block, and the threat it had stays
  } else {
    AttackerMoves(depth, moves);
  }
  for (size_t i = 0; i < moves.size(); ++i) {
    const int m = moves[i];
    p_.Play(m, a_);
    const bool wins = DefenderLoses(depth - 1);
    p_.Undo();
    if (wins) {
      if (first) *first = m;
      return true;
    }
    if (limit_.Out()) break;
  }
  return false;
}

bool ThreatSearch::DefenderLoses(int depth) {
  if (!limit_.Spend()) return false;
  int fives[2];
  if (p_.FiveCells(d_, fives, 1) > 0) return false;
  const int threats = p_.FiveCells(a_, fives, 2);
  if (threats >= 2) return true;
  if (threats == 1) {
    p_.Play(fives[0], d_);
    const bool wins = AttackerWins(depth, nullptr);
    p_.Undo();
    return wins;
  }
  if (!bounds_.threes) return false;
  const std::vector<int>& cells = p_.ThreatCells(a_);
  const bool threatened =
      std::any_of(cells.begin(), cells.end(), [&](int c) { return WinningCell(p_, a_, c); });
  if (!threatened) return false;
  std::vector<int>& replies = List(depth, 1);
  DefenderReplies(replies);
  for (size_t i = 0; i < replies.size(); ++i) {
    p_.Play(replies[i], d_);
    const bool wins = AttackerWins(depth, nullptr);
    p_.Undo();
    if (!wins) return false;
  }
  return !limit_.Out();
}

}  // namespace

std::optional<int> FindForcedWin(Position& position, Side attacker, const ThreatBounds& bounds,
                                 WorkLimit& limit) {
  // Deepening finds the shortest win, which leaves the defence the fewest ways out.
  for (int depth = 1; depth <= bounds.depth && !limit.Out(); ++depth) {
    ThreatSearch search(position, attacker, {depth, bounds.threes}, limit);
    int first = -1;
    if (search.AttackerWins(depth, &first)) return first;
  }
  return std::nullopt;
}

}  // namespace opponent
