#include "opponent/tree_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "opponent/move_values.h"
#include "opponent/position.h"

namespace {

using opponent::Board;
using opponent::Goal;
using opponent::Position;
using opponent::Rules;

struct Scored {
  std::vector<opponent::RootScore> Scores;
  int Best;
  int64_t Nodes;
};

// Each move's value, or with `margin` 0 only the best's and bounds for the others.
Scored Score(Position& p, const std::vector<int>& moves, int depth, int margin,
             opponent::TreeMemo& memo) {
  constexpr int64_t Nodes = 1 << 24;
  opponent::MoveBudget budget(Nodes, std::nullopt);
  opponent::WorkLimit limit(Nodes, budget);
  Scored s{opponent::ScoreRootMoves(p, 1, moves, {depth, 8}, margin, limit, memo),
           -opponent::WinScore - 1, 0};
  for (const auto& r : s.Scores) s.Best = std::max(s.Best, r.Value);
  EXPECT_FALSE(limit.Out());
  s.Nodes = Nodes - limit.Left();
  return s;
}

// After a shallower search, as in a round of deepening before, scoring the moves takes the
// memo's word for each of them the second time, one node a move. The memo's bounds, kept
// under narrow windows, then serve a search of every move's exact value: it finds the values
// a fresh search finds. Random positions, some with wins in reach. (Not
// of the point game: there the five a search plays first depends on the order of the moves
// before, and so its values on the path.)
TEST(TreeSearch, TheMemoChangesTheWorkNotTheValues) {
  constexpr int Exact = 2 * opponent::WinScore;
  std::mt19937 rng(5);
  int decided = 0;
  for (int game = 0; game < 100; ++game) {
    const Goal goal = game % 2 == 0 ? Goal::ExactFive : Goal::FirstFive;
    Position p(Board(15, 15), Rules{goal, 0, 0, 0}, 1);
    std::vector<int> cells;
    for (int ply = 0; ply < 12 + game % 40; ++ply) {
      const int mover = 1 + ply % 2;
      const std::vector<int>& strong = p.ThreatCells(mover);
      p.Candidates(cells);
      const int cell = !strong.empty() && rng() % 3 == 0 ? strong[rng() % strong.size()]
                                                         : cells[rng() % cells.size()];
      if (p.MakesFive(mover, cell)) continue;
      p.Play(cell, mover);
    }
    if (p.Stones() % 2 == 1) continue;  // cross to move
    std::vector<int> scratch;
    std::vector<opponent::RankedMove> ranked;
    opponent::RankMoves(p, 1, 6, scratch, ranked);
    std::vector<int> moves;
    for (const auto& r : ranked) moves.push_back(r.Cell);
    opponent::TreeMemo memo, fresh;
    Score(p, moves, 3, 0, memo);
    const Scored first = Score(p, moves, 5, 0, memo);
    const Scored again = Score(p, moves, 5, 0, memo);
    EXPECT_EQ(again.Best, first.Best) << "game " << game;
    EXPECT_LE(again.Nodes, static_cast<int64_t>(moves.size())) << "game " << game;
    std::reverse(moves.begin(), moves.end());
    const Scored known = Score(p, moves, 5, Exact, memo);
    const Scored anew = Score(p, moves, 5, Exact, fresh);
    EXPECT_EQ(known.Best, first.Best) << "game " << game;
    for (size_t i = 0; i < moves.size(); ++i)
      EXPECT_EQ(known.Scores[i].Value, anew.Scores[i].Value) << "game " << game << " move " << i;
    decided += std::abs(first.Best) > opponent::WinScore / 2;
  }
  EXPECT_GT(decided, 0);
}

}  // namespace
