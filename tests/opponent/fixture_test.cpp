// Two positions from games against another engine, as they were sent to the brain (Cross is
// the engine, to move), and the level table: what each strength must and must not find.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "opponent/position.h"
#include "opponent/threat_search.h"
#include "tests/opponent/board_art.h"

namespace {

using opponent::Board;
using opponent::Cell;
using opponent::Move;
using opponent::Rules;
using opponent::Settings;
using opponent_test::Draw;

struct Stone {
  int X, Y;
  opponent::Cell Cell;
};

Board Place(int columns, int rows, const std::vector<Stone>& stones) {
  Board b(columns, rows);
  for (const Stone& s : stones) b.Set(s.X, s.Y, s.Cell);
  return b;
}

constexpr Cell X = Cell::Cross, O = Cell::Nought;

// 20 x 20: the other side wins by fours alone after some answers (14,9 among them).
const std::vector<Stone> AllowedVcf = {
    {9, 7, X},   {13, 11, O}, {13, 12, X}, {14, 12, O}, {14, 11, X}, {15, 13, O}, {16, 14, X},
    {15, 11, O}, {15, 14, X}, {13, 13, O}, {12, 14, X}, {14, 14, O}, {16, 12, X}, {14, 13, O},
    {12, 13, X}, {15, 10, O}, {15, 9, X},  {12, 12, O}, {15, 15, X}, {10, 14, O}, {11, 13, X},
    {13, 15, O}, {16, 13, X}, {16, 10, O}, {17, 9, X},  {16, 15, O}, {12, 16, X}, {10, 15, O},
    {12, 15, X}, {12, 17, O}, {10, 13, X}, {17, 10, O}, {14, 10, X}, {11, 16, O}, {9, 13, X},
    {8, 13, O},  {9, 14, X},  {9, 12, O},  {15, 12, X}, {13, 10, O}, {17, 14, X}, {18, 15, O}};

// 33 x 24: the other side has a split three on row 8 and a split four in column 15.
const std::vector<Stone> SplitThree = {
    {16, 15, X}, {17, 12, O}, {17, 11, X}, {17, 9, O},  {16, 13, X}, {16, 10, O}, {18, 13, X},
    {16, 12, O}, {18, 12, X}, {15, 11, O}, {14, 12, X}, {18, 10, O}, {19, 11, X}, {17, 13, O},
    {18, 14, X}, {18, 8, O},  {19, 7, X},  {18, 15, O}, {18, 11, X}, {16, 11, O}, {21, 11, X},
    {20, 11, O}, {19, 13, X}, {16, 8, O},  {16, 9, X},  {14, 10, O}, {13, 9, X},  {15, 10, O},
    {17, 10, X}, {15, 7, O},  {14, 6, X},  {15, 8, O}};

// Whether Nought, to move after Cross's `move` (if any), wins by fours, or by threes and fours
// answered in every sound way.
bool NoughtWinsByThreats(Board b, std::optional<Move> move) {
  if (move) b.Set(move->X, move->Y, X);
  opponent::Position p(b, Rules{}, 2);
  opponent::MoveBudget budget(4000000, std::nullopt);
  opponent::WorkLimit limit(4000000, budget);
  opponent::ThreatMemo memo;
  return opponent::FindForcedWin(p, 2, {30, false}, memo, limit) ||
         opponent::FindForcedWin(p, 2, {3, true}, memo, limit);
}

// Whether Nought, to move after Cross's `move`, wins by fours alone (searched far deeper and
// wider than the engine's own check of a move).
bool NoughtWinsByFours(Board b, Move move) {
  b.Set(move.X, move.Y, X);
  opponent::Position p(b, Rules{}, 2);
  opponent::MoveBudget budget(4000000, std::nullopt);
  opponent::WorkLimit limit(4000000, budget);
  opponent::ThreatMemo memo;
  return opponent::FindForcedWin(p, 2, {30, false}, memo, limit).has_value();
}

TEST(Fixtures, LeavesNoWinByFoursWhereOneAnswerAllowedIt) {
  const Board b = Place(20, 20, AllowedVcf);
  // The check itself sees the win the old answer allowed.
  ASSERT_TRUE(NoughtWinsByFours(b, {14, 9}));
  ASSERT_FALSE(NoughtWinsByFours(b, {11, 11}));
  // A tournament move's work (some 1 s), given as nodes so that the move is always the same.
  Settings s;
  s.Limits.Nodes = 1000000;
  const auto m = opponent::ChooseMove(b, X, Rules{}, s);
  ASSERT_TRUE(m.has_value());
  EXPECT_FALSE(NoughtWinsByFours(b, *m)) << m->X << "," << m->Y;
}

// The split four in column 15 makes 15,9 the only move that does not lose at once; the split
// three on row 8 then becomes an open four whatever Cross does, so the position was lost one
// move earlier. The engine must still take the only block.
TEST(Fixtures, BlocksTheSplitFourBeforeTheSplitThree) {
  const Board b = Place(33, 24, SplitThree);
  EXPECT_EQ(opponent::ChooseMove(b, X, Rules{}, Settings{}), (Move{15, 9}));
}

// 20 x 20, early in a game: Nought's open three in column 12 (rows 10 to 12, Cross at 12,8)
// becomes an open four unless Cross blocks. The deeper rounds find a forced win of Nought's after
// every move and once then took the tree's favourite, which ignores the three.
TEST(Fixtures, BlocksAnOpenThreeWhenDeeperRoundsSeeEveryMoveLose) {
  const Board b =
      Place(20, 20,
            {{8, 8, X}, {7, 9, X}, {12, 8, X}, {12, 10, O}, {9, 11, O}, {12, 11, O}, {12, 12, O}});
  Settings s;
  s.Limits.Nodes = 1000000;
  const auto m = opponent::ChooseMove(b, X, Rules{}, s);
  ASSERT_TRUE(m.has_value());
  const std::vector<Move> blocks = {{12, 9}, {12, 13}, {12, 14}};
  EXPECT_NE(std::find(blocks.begin(), blocks.end(), *m), blocks.end()) << m->X << "," << m->Y;
}

struct LevelCase {
  const char* Name;
  std::vector<std::string> Art;  // Cross to move
  std::vector<Move> Must;        // one of these, in the art's coordinates
  int FromStrength;              // every strength from this one up must find it
  int MissedBy;                  // a strength that must not find it (0: none)
};

// What counts as a threat to answer and as a win to take, level by level.
const LevelCase Levels[] = {
    {"a split three is a three: block it",
     {"........", ".OO.O...", "........", "..X.....", "...X...."},
     {{0, 1}, {3, 1}, {5, 1}},
     2,
     0},
    {"an open three and a four at one cell (four-three) of the other side: take the cell",
     {".........", "..O......", "..O......", "..O......", ".X.OOO...", ".X......X", "........."},
     {{2, 4}},
     2,
     0},
    {"a win by a four and then threes: only strength 3, which searches threes, starts it",
     {"......O", "OXXX...", "....X..", "..XX...", "..O....", "......."},
     {{5, 1}},
     3,
     2},
};

TEST(Levels, EachStrengthFindsWhatItMustAndTheWeakerMissWhatTheyShould) {
  for (const LevelCase& c : Levels) {
    const Board b = Draw(c.Art);
    for (int strength = 1; strength <= 3; ++strength) {
      Settings s;
      s.Strength = strength;
      const auto m = opponent::ChooseMove(b, X, Rules{}, s);
      ASSERT_TRUE(m.has_value());
      const Move art{m->X - 5, m->Y - 5};
      const bool found = std::find(c.Must.begin(), c.Must.end(), art) != c.Must.end();
      if (strength >= c.FromStrength) {
        EXPECT_TRUE(found) << c.Name << ", strength " << strength << ": " << art.X << "," << art.Y;
      }
      if (strength == c.MissedBy) {
        EXPECT_FALSE(found) << c.Name << ", strength " << strength;
      }
    }
  }
}

// Positions of games between strength-1 players, Cross to move: Nought has no win by fours, but
// one by threes and fours that starts with a three. Strength 2 looks for such wins of the other
// side too (strength 3 deeper), and its answer must leave none.
TEST(Levels, StrengthTwoStopsAWinByThreesBeforeItStarts) {
  const std::vector<std::string> positions[] = {
      {"..........", "........X.", "..........", "....X.O...", ".OX..OX...", "..........",
       "...XO.....", "..OOXO....", "..XXOX....", "......O...", ".........."},
      {"........", ".X.O....", ".OOX..O.", ".OXOO.X.", ".O.XXOX.", ".X......", "...X....",
       "........"},
  };
  for (size_t i = 0; i < std::size(positions); ++i) {
    const Board b = Draw(positions[i]);
    ASSERT_TRUE(NoughtWinsByThreats(b, std::nullopt)) << "position " << i;
    for (uint64_t seed = 0; seed < 2; ++seed) {
      Settings s;
      s.Strength = 2;
      s.Seed = seed;
      const auto m = opponent::ChooseMove(b, X, Rules{}, s);
      ASSERT_TRUE(m.has_value());
      EXPECT_FALSE(NoughtWinsByThreats(b, *m))
          << "position " << i << ", seed " << seed << ": " << m->X - 5 << "," << m->Y - 5;
    }
  }
}

}  // namespace
