#include "opponent/move_values.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/opponent/board_art.h"

namespace {

using opponent::MoveFeatures;
using opponent::MoveSideFeatures;
using opponent::Position;
using opponent_test::Draw;

// Indices within one side's features.
constexpr int Twos = 0, OpenTwos = 1, OpenThrees = 3, Fours = 4, OpenFours = 5;
constexpr int DoubleThreat = 6, DoubleThrees = 7;
constexpr int T = MoveSideFeatures;  // the other side's features follow the mover's

struct MoveCase {
  const char* Name;
  std::vector<std::string> Art;
  int X, Y;                                 // the move, in the art's coordinates
  std::vector<std::pair<int, int>> Expect;  // feature index, count; every other is 0
};

TEST(MoveValues, CountTheShapesTheMoveMakesAndTakes) {
  const MoveCase cases[] = {
      {"an open three made into an open four, the mover's", {"..XXX.."}, 5, 0, {{OpenFours, 1}}},
      {"the same cell as a block of the other side's open three",
       {"..OOO.."},
       5,
       0,
       {{T + OpenFours, 1}}},
      {"a four and an open three at one cell: a double threat, not two open threes",
       {"....", "....X", "....X", "OXXX.", "....."},
       4,
       3,
       {{Fours, 1}, {OpenThrees, 1}, {DoubleThreat, 1}, {T + Twos, 0}}},
      {"two open twos crossing: two open threes",
       {"......", "....X.", "....X.", ".XX...", "......"},
       4,
       3,
       {{OpenThrees, 2}, {DoubleThrees, 1}}},
      {"a lone mark beside the move: one open two, across", {"X."}, 1, 0, {{OpenTwos, 1}}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const Position p(Draw(c.Art), {}, 1);
    MoveFeatures f;
    opponent::MeasureMove(p, 1, p.CellOf(c.X + 5, c.Y + 5), f);
    MoveFeatures expected{};
    for (const auto& [index, count] : c.Expect) expected[index] = count;
    EXPECT_EQ(f, expected);
  }
}

// The ranking's order at the top: an own five, then the other side's five blocked, then an open
// four, then the block of the other side's open three.
TEST(MoveValues, AFiveRanksFirstThenItsBlockThenTheFours) {
  const Position p(Draw({"#OOOO.....", "..........", "#XXXX.....", "..........", "...XXX....",
                         "..........", "...OOO...."}),
                   {}, 1);
  const auto cell = [&p](int x, int y) { return p.CellOf(x + 5, y + 5); };
  std::vector<int> scratch;
  std::vector<opponent::RankedMove> ranked;
  opponent::RankMoves(p, 1, 4, scratch, ranked);
  ASSERT_EQ(ranked.size(), 4u);
  EXPECT_EQ(ranked[0].Cell, cell(5, 2));  // after the block in board order
  EXPECT_EQ(ranked[1].Cell, cell(5, 0));
  EXPECT_TRUE(ranked[2].Cell == cell(2, 4) || ranked[2].Cell == cell(6, 4));
  EXPECT_TRUE(ranked[3].Cell == cell(2, 4) || ranked[3].Cell == cell(6, 4));
}

}  // namespace
