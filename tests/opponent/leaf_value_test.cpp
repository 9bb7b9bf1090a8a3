/*
 * Measures drawn positions as the engine's search leaves and checks the counts, the facts and the
 * final weight. Each test builds a Position for the side to move, collects its candidate cells and
 * hands them to MeasureLeaf; WeighLeaf then turns the features into one number. The features lie
 * in two halves, the side to move first, so the same stones change halves when the turn changes.
 */
#include "opponent/leaf_value.h"

#include <gtest/gtest.h>

#include "tests/opponent/board_art.h"

namespace {

using opponent::Board;
using opponent::LeafFacts;
using opponent::LeafFeatures;
using opponent::Position;
using opponent::SideFeatures;
using opponent_test::Draw;

// Indices within one side's features.
constexpr int Fours = 4, OpenFours = 5, DoubleThreats = 6, DoubleThrees = 7;
// Level 1 is index 8 and level 5 is index 12. Index 7 itself belongs to DoubleThrees.
constexpr int Level = 7;  // plus the level, 1 to 5

// Only the features listed in Expect are compared; a count that must be zero has to be listed with
// 0.
struct LeafCase {
  const char* Name;
  std::vector<std::string> Art;
  int ToMove;                               // 1 cross, 2 nought
  std::vector<std::pair<int, int>> Expect;  // feature index, count
  bool MyWinningCell;
  int TheirWinningCells;
};

TEST(LeafValue, CountsTheShapesOfEachSideAndTheLevelOfItsBestCell) {
  const int T = SideFeatures;  // the other side's features follow the side to move's
  // With crosses in columns 2 to 4, columns 1 and 5 make the open fours, while 0 and 6 make fours
  // with a gap. A cell counts under one of the two, not both.
  const LeafCase cases[] = {
      {"an open three of the side to move: two cells make an open four, two a four",
       {"..XXX.."},
       1,
       {{OpenFours, 2},
        {Fours, 2},
        {Level + 5, 1},
        {Level + 4, 0},
        {T + OpenFours, 0},
        {T + Level + 1, 0}},
       true,
       0},
      {"the same three, the other side to move",
       {"..XXX.."},
       2,
       {{OpenFours, 0}, {T + OpenFours, 2}, {T + Fours, 2}, {T + Level + 5, 1}, {Level + 5, 0}},
       false,
       2},
      {"a four and an open three at one cell: a double threat",
       {"....", "....X", "....X", "OXXX.", "....."},
       1,
       {{DoubleThreats, 1}, {Level + 5, 1}},
       true,
       0},
      {"two open twos crossing: one cell makes two open threes",
       {"......", "....X.", "....X.", ".XX...", "......"},
       1,
       {{DoubleThrees, 1}, {DoubleThreats, 0}, {Level + 4, 1}, {Level + 5, 0}},
       false,
       0},
  };
  for (const LeafCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const Board b = Draw(c.Art);
    Position p(b, {}, c.ToMove);
    std::vector<int> cells;
    p.Candidates(cells);
    LeafFeatures f;
    LeafFacts facts;
    opponent::MeasureLeaf(p, c.ToMove, cells, f, facts);
    for (const auto& [index, count] : c.Expect) EXPECT_EQ(f[index], count) << "feature " << index;
    EXPECT_EQ(facts.MyWinningCell, c.MyWinningCell);
    EXPECT_EQ(facts.TheirWinningCells, c.TheirWinningCells);
    // No case has four in a line yet, so neither side can complete a five.
    EXPECT_FALSE(facts.MyFive);
    EXPECT_EQ(facts.TheirFives, 0);
  }
}

// An open three is worth much to the side that may extend it next, and a loss to the other.
TEST(LeafValue, AnOpenThreeWeighsForTheSideThatHoldsIt) {
  const Board b = Draw({"..XXX..", ".......", "...O..."});
  std::vector<int> cells;
  // These are reused for both sides, so the second result is right only if MeasureLeaf clears what
  // the first left behind.
  LeafFeatures f;
  LeafFacts facts;
  // Indexed by side, 1 or 2; slot 0 is unused.
  int value[3] = {};
  for (int side : {1, 2}) {
    Position p(b, {}, side);
    p.Candidates(cells);
    opponent::MeasureLeaf(p, side, cells, f, facts);
    value[side] = opponent::WeighLeaf(f);
  }
  // Values are seen from the side to move, hence the opposite signs. The bounds leave room to
  // retune the weights.
  EXPECT_GT(value[1], 1000);
  EXPECT_LT(value[2], -1000);
}

}  // namespace
