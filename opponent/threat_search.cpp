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
  return IsDoubleThreat(fours, threes);
}

// Fours cost the attacker nothing but cells; this bounds a chain of them.
constexpr int MostFours = 16;
// Every attacker move uses up a four or a three, so the plies stay well below this.
constexpr int MostPlies = 80;

class ThreatSearch {
 public:
  ThreatSearch(Position& p, Side attacker, const ThreatBounds& b, ThreatMemo& memo,
               WorkLimit& limit)
      : p_(p),
        memo_(memo),
        a_(attacker),
        d_(Other(attacker)),
        threes_(b.Threes),
        counterFours_(b.CounterFours),
        limit_(limit),
        salt_((b.Threes ? 0x5bd1e995u : 0x1b873593u) * attacker +
              (b.CounterFours ? 0 : 0x85ebca6bu)),
        lists_(MostPlies + 1) {}

  // `threes` and `fours`: the attacker's moves of each kind still allowed.
  bool AttackerWins(int threes, int fours, int ply, int* first);

 private:
  bool DefenderLoses(int threes, int fours, int ply);
  void AttackerMoves(int threes, std::vector<int>& out);
  void DefenderReplies(std::vector<int>& out);
  std::vector<int>& List(int ply) { return lists_[static_cast<size_t>(ply)]; }

  Position& p_;
  ThreatMemo& memo_;
  Side a_, d_;
  bool threes_, counterFours_;
  WorkLimit& limit_;
  uint64_t salt_;
  std::vector<std::vector<int>> lists_;
  std::vector<std::pair<int, int>> ranked_;
};

void ThreatSearch::AttackerMoves(int threes, std::vector<int>& out) {
  out.clear();
  ranked_.clear();
  for (int c : p_.ThreatCells(a_)) {
    const Shape s = p_.BestShape(a_, c);
    int rank = 0;
    if (WinningCell(p_, a_, c)) {
      rank = 3;
    } else if (s == Shape::Four) {
      rank = 2;
    } else if (threes_ && threes > 0 && s == Shape::OpenThree) {
      rank = 1;
    }
    if (rank > 0) ranked_.push_back({-(rank * 16 + static_cast<int>(p_.BestShape(d_, c))), c});
  }
  std::sort(ranked_.begin(), ranked_.end());
  constexpr size_t MostThreats = 14;
  for (const auto& r : ranked_) {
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
  if (!counterFours_) return;
  for (int c : p_.ThreatCells(d_)) {
    if (p_.BestShape(d_, c) >= Shape::Four && p_.BestShape(a_, c) < Shape::Four) out.push_back(c);
  }
}

bool ThreatSearch::AttackerWins(int threes, int fours, int ply, int* first) {
  if (!limit_.Spend() || ply >= MostPlies) return false;
  int fives[2];
  if (p_.FiveCells(a_, fives, 1) > 0) {
    if (first) *first = fives[0];
    return true;
  }
  const int against = p_.FiveCells(d_, fives, 2);
  if (against >= 2 || fours == 0) return false;
  const uint64_t key = p_.Hash() ^ salt_;
  bool known = false;
  if (!first && memo_.Known(key, threes, fours, known)) return known;
  std::vector<int>& moves = List(ply);
  if (against == 1) {
    moves.assign(1, fives[0]);  // the attacker must block, and the threat it had stays
  } else {
    AttackerMoves(threes, moves);
  }
  bool wins = false;
  for (size_t i = 0; i < moves.size() && !wins; ++i) {
    const int m = moves[i];
    const bool four = p_.BestShape(a_, m) >= Shape::Four;
    p_.Play(m, a_);
    wins = DefenderLoses(four ? threes : threes - 1, fours - 1, ply + 1);
    p_.Undo();
    if (wins && first) *first = m;
    if (limit_.Out()) return false;
  }
  memo_.Keep(key, threes, fours, wins);
  return wins;
}

bool ThreatSearch::DefenderLoses(int threes, int fours, int ply) {
  if (!limit_.Spend() || ply >= MostPlies) return false;
  int fives[2];
  if (p_.FiveCells(d_, fives, 1) > 0) return false;
  const int threats = p_.FiveCells(a_, fives, 2);
  if (threats >= 2) return true;
  if (threats == 1) {
    p_.Play(fives[0], d_);
    const bool wins = AttackerWins(threes, fours, ply + 1, nullptr);
    p_.Undo();
    return wins;
  }
  if (!threes_ || threes < 0) return false;
  const std::vector<int>& cells = p_.ThreatCells(a_);
  const bool threatened =
      std::any_of(cells.begin(), cells.end(), [&](int c) { return WinningCell(p_, a_, c); });
  if (!threatened) return false;
  std::vector<int>& replies = List(ply);
  DefenderReplies(replies);
  for (size_t i = 0; i < replies.size(); ++i) {
    p_.Play(replies[i], d_);
    const bool wins = AttackerWins(threes, fours, ply + 1, nullptr);
    p_.Undo();
    if (!wins) return false;
  }
  return !limit_.Out();
}

}  // namespace

bool ThreatMemo::Known(uint64_t key, int threes, int fours, bool& wins) const {
  const Entry& e = entries_[key & (Size - 1)];
  if (e.Key != key) return false;
  if (e.Wins && e.Threes <= threes && e.Fours <= fours) return wins = true;
  if (!e.Wins && e.Threes >= threes && e.Fours >= fours) return !(wins = false);
  return false;
}

void ThreatMemo::Keep(uint64_t key, int threes, int fours, bool wins) {
  entries_[key & (Size - 1)] = {key, static_cast<int8_t>(threes), static_cast<int8_t>(fours), wins};
}

std::optional<int> FindForcedWin(Position& position, Side attacker, const ThreatBounds& bounds,
                                 ThreatMemo& memo, WorkLimit& limit) {
  ThreatSearch search(position, attacker, bounds, memo, limit);
  // Deepening finds the shortest win, which leaves the defence the fewest ways out; the memo
  // keeps what the shallower rounds learnt.
  for (int depth = 1; depth <= bounds.Depth && !limit.Out(); ++depth) {
    int first = -1;
    const bool wins = bounds.Threes ? search.AttackerWins(depth, MostFours, 0, &first)
                                    : search.AttackerWins(0, depth, 0, &first);
    if (wins) return first;
  }
  return std::nullopt;
}

}  // namespace opponent
