#include "opponent/principal_variation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "opponent/position.h"
#include "opponent/threat_search.h"
#include "tests/opponent/board_art.h"

namespace {

using opponent::Position;
using opponent::Rules;
using opponent_test::Draw;

struct Threat {
  const char* Name;
  std::vector<std::string> Art;  // Cross to move, Nought threatens
};

const Threat Threats[] = {
    {"open three", {"......", ".OOO..", "..X...", "...X.."}},
    {"split three", {".......", ".O.OO..", "..X....", "....X.."}},
    {"an open three across a split two",
     {"X......", ".OOO...", "X..X...", "....O..", "....O..", ".......", ".X....."}},
    {"two fours to make",
     {"........", "X.......", "XOOO....", "...X....", "....O...", "....O...", "....O...",
      "....X..."}},
};

// Whether Nought has a forced win with Cross's every sound answer (fours and threes).
bool NoughtWins(Position& p) {
  opponent::MoveBudget budget(400000, std::nullopt);
  opponent::WorkLimit limit(400000, budget);
  opponent::ThreatMemo memo;
  return opponent::FindForcedWin(p, 2, {10, true, true}, memo, limit).has_value();
}

TEST(PrincipalVariation, TheThreatRestrictionKeepsEveryMoveThatHolds) {
  for (const Threat& t : Threats) {
    Position p(Draw(t.Art), Rules{}, 1);
    std::vector<int> kept, candidates;
    opponent::Defences(p, 1, kept);
    p.Candidates(candidates);
    // It restricts: some candidate is left out, and none is lost that a search shows holds.
    EXPECT_LT(kept.size(), candidates.size()) << t.Name;
    int holding = 0;
    for (int c : candidates) {
      p.Play(c, 1);
      const bool holds = !NoughtWins(p);
      p.Undo();
      if (!holds) continue;
      ++holding;
      EXPECT_NE(std::find(kept.begin(), kept.end(), c), kept.end())
          << t.Name << ": " << p.MoveOf(c).X - 5 << "," << p.MoveOf(c).Y - 5 << " holds";
    }
    EXPECT_GT(holding, 0) << t.Name;
  }
}

// Deepening with a table: what the table gives back is what searching again would find.
TEST(PrincipalVariation, ATableFullOfTheSameSearchGivesTheSameMoveAndValue) {
  const std::vector<std::vector<std::string>> boards = {
      // won by a four and then a four and an open three: the values are wins found in the tree
      {"......", "OXXX..", "....X.", "....X.", "..O...", "...O.."},
      {"........", "..O.....", "..XX.O..", "...XO...", "..O.X...", "........"},
      {"..........", "...O......", "...XXO....", "..OX.X....", "...O..O...", ".....X....",
       ".........."},
  };
  for (const auto& art : boards) {
    for (int depth = 2; depth <= 5; ++depth) {
      Position p(Draw(art), Rules{}, 1);
      std::vector<int> moves;
      p.Candidates(moves);
      opponent::SearchTable table(1 << 20);
      opponent::ThreatMemo memo;
      auto search = [&]() {
        opponent::MoveBudget budget(int64_t{1} << 40, std::nullopt);
        opponent::WorkLimit limit(int64_t{1} << 40, budget);
        return opponent::SearchRootMoves(p, 1, moves, {depth, std::nullopt}, table, memo, limit)
            .front();
      };
      const opponent::RootScore fresh = search();
      const opponent::RootScore again = search();
      EXPECT_EQ(again.Cell, fresh.Cell) << "depth " << depth;
      EXPECT_EQ(again.Value, fresh.Value) << "depth " << depth;
    }
  }
}

}  // namespace
