/*
 * Asks ChooseMove for moves on small drawn boards, random boards and nearly or wholly full ones,
 * and checks the answer against the cells that are right. The drawn positions sit in tables whose
 * rows go through one helper, which draws the art, sets the strength and looks the move up among
 * the good ones. Draw and At shift by the same 5 cells, so art and expected moves agree only while
 * both keep that corner. Settings carry no deadline, which keeps the results repeatable. Some
 * tests cover strengths 1 to 3, others only the stronger ones.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "opponent/opponent.h"
#include "tests/opponent/board_art.h"

namespace {

using opponent::Board;
using opponent::Cell;
using opponent::ChooseMove;
using opponent::Goal;
using opponent::Move;
using opponent::Rules;
using opponent::Settings;
using opponent_test::At;
using opponent_test::Draw;
using opponent_test::Unhurried;

// Good holds board coordinates, so its entries go through At, while Art is written from (0, 0).
// Side is the side to move.
struct Case {
  const char* Name;
  std::vector<std::string> Art;
  Cell Side;
  // Written with its namespace because the member takes the type's own name; a plain Rules here
  // would change its meaning within the struct, which C++ does not allow.
  opponent::Rules Rules;
  std::vector<Move> Good;  // any of these is right
};

Rules Practice() { return {}; }
// The scores are those before the move, the mover's first. A limit of 0 means that no score ends
// the game.
Rules PointGame(int limit, int own, int other) { return {Goal::Points, limit, own, other}; }

// The ASSERT must come before the lookup, which dereferences the optional. It leaves only this
// helper, so the caller's loop still goes on to the next case. The failure message takes the 5 off
// again to print the move as the art shows it.
void ExpectOneOf(const Case& c, int strength) {
  Settings s = Unhurried();
  s.Strength = strength;
  const auto m = ChooseMove(Draw(c.Art), c.Side, c.Rules, s);
  ASSERT_TRUE(m.has_value()) << c.Name;
  EXPECT_NE(std::find(c.Good.begin(), c.Good.end(), *m), c.Good.end())
      << c.Name << " at strength " << strength << ": played " << m->X - 5 << "," << m->Y - 5;
}

TEST(ChooseMove, TakesAFiveAtEveryStrength) {
  // Where a four is open at both ends, both cells are good: marks in columns 0 to 3 become five at
  // column 4 or at column -1, which is board column 4 and so still on the board. In the up-right
  // case (0,4) is a cross, which leaves only (5,-1).
  const Case cases[] = {
      {"across", {"XXXX.", "OOO..", "O...."}, Cell::Cross, Practice(), {At(4, 0), At(-1, 0)}},
      {"gap on a diagonal, with the other side's four left open",
       {"X.....", ".X..OO", "......", "...X.O", "....XO", "....OO"},
       Cell::Cross,
       Practice(),
       {At(2, 2)}},
      {"up-right for noughts",
       {"....O", "...O.", "..O..", ".O...", "XXXX."},
       Cell::Nought,
       Practice(),
       {At(5, -1)}},
      {"a five in a point game",
       {"OOOO.", "XXX..", "X...."},
       Cell::Nought,
       PointGame(5, 0, 0),
       {At(4, 0), At(-1, 0)}},
      {"exactly five",
       {"XX.XX.", "OOO...", "O....."},
       Cell::Cross,
       {Goal::ExactFive, 0, 0, 0},
       {At(2, 0)}},
  };
  for (const Case& c : cases) {
    for (int strength = 1; strength <= 3; ++strength) ExpectOneOf(c, strength);
  }
}

TEST(ChooseMove, BlocksTheOtherSidesFourAtEveryStrength) {
  // The last case is an open four, so a block at one end still leaves Cross a five at the other.
  // At 0 to 0 with a limit of 5 that costs a point and not the game, and one of the ends must be
  // taken all the same.
  const Case cases[] = {
      {"a four across", {"OXXXX.", "..O...", "...O.."}, Cell::Nought, Practice(), {At(5, 0)}},
      {"a broken four down", {"O.", "O.", ".X", "O.", "OX"}, Cell::Cross, Practice(), {At(0, 2)}},
      {"in a point game",
       {"XXXX.", "O.O..", "..O.."},
       Cell::Nought,
       PointGame(5, 0, 0),
       {At(4, 0), At(-1, 0)}},
  };
  for (const Case& c : cases) {
    for (int strength = 1; strength <= 3; ++strength) ExpectOneOf(c, strength);
  }
}

// An open three becomes an open four, and a four-three a four with an open three: both win
// unless answered now. The good answers stop the threat for good.
TEST(ChooseMove, StopsAnOpenThreeAndAFourThree) {
  // For the open three in columns 1 to 3, (5,1) is not good enough: Cross answers at (0,1) and has
  // four in a row with columns -1 and 4 both open.
  const Case cases[] = {
      {"open three across",
       {"......", ".XXX..", "......", "..O..."},
       Cell::Nought,
       Practice(),
       {At(0, 1), At(4, 1)}},
      {"broken open three",
       {"........", ".X.XX...", "........", "....O..."},
       Cell::Nought,
       Practice(),
       {At(0, 1), At(2, 1), At(5, 1)}},
      // (4,2) would make a four across (blocked at the left) and an open three down.
      {"four-three",
       {".......", ".......", "OXXX...", "....X..", "....X..", ".......", "O......"},
       Cell::Nought,
       Practice(),
       {At(4, 2), At(5, 2), At(4, 1), At(4, 5)}},
  };
  // Starts at strength 2; nothing is asked of strength 1 here.
  for (const Case& c : cases) {
    for (int strength = 2; strength <= 3; ++strength) ExpectOneOf(c, strength);
  }
}

// With the limit one point away for the other side, a point of one's own that does not win
// loses the game; otherwise a five is taken, whatever the other side threatens.
TEST(ChooseMove, PointGameTakesItsFiveUnlessTheOtherWinsNext) {
  const std::vector<std::string> bothFour = {"XXXX..", "......", ".OOOO.", "......"};
  const std::vector<Move> fives = {At(4, 0), At(-1, 0)};
  // In the last case a five would bring Cross from 2 to 3, and Nought's five at (5,2) would then
  // make 4 into 5 and win. The cross at (0,2) closes the other end, so one block is enough. At 4
  // to 4 Cross's own five is already the fifth point and ends the game first.
  const Case cases[] = {
      {"level score", bothFour, Cell::Cross, PointGame(5, 0, 0), fives},
      {"no limit", bothFour, Cell::Cross, PointGame(0, 7, 9), fives},
      {"own point wins", bothFour, Cell::Cross, PointGame(5, 4, 4), fives},
      {"other side's point would win",
       {"XXXX..", "......", "XOOOO.", "......"},
       Cell::Cross,
       PointGame(5, 2, 4),
       {At(5, 2)}},
  };
  for (const Case& c : cases) ExpectOneOf(c, 3);
}

// A spent cell is nobody's: four marks and a spent cell make no five, for either rule.
TEST(ChooseMove, SpentCellsNeverCountAsOwnMarks) {
  // In the first case a cross at (4,0) fills columns 0 to 4 only if the spent cell is counted, so
  // the block at (5,2) is right. In the last case columns 1 to 5 are all crosses, a real five that
  // needs no help from column 0.
  const Case cases[] = {
      {"spent end",
       {"#XXX.", "......", "XOOOO.", "X....."},
       Cell::Cross,
       PointGame(5, 1, 0),
       {At(5, 2)}},
      {"spent gap",
       {"XX#X.X", "......", ".OOOO#", "X....."},
       Cell::Cross,
       PointGame(5, 1, 0),
       {At(0, 2)}},
      {"a true five beside a spent cell",
       {"#XXXX.", "......", "OOOO.", "X....."},
       Cell::Cross,
       Practice(),
       {At(5, 0)}},
  };
  for (const Case& c : cases) ExpectOneOf(c, 3);
}

// One board, two goals, opposite answers. A cross at (3,0) joins columns 0 to 2 with 4 and 5 into
// six. Where that is no win, Nought's marks in columns 1 to 4 come first, since (5,2) would make
// them exactly five.
TEST(ChooseMove, ExactFiveDoesNotTakeASix) {
  const std::vector<std::string> art = {"XXX.XX", "......", "XOOOO."};
  ExpectOneOf({"six wins the first-five game", art, Cell::Cross, Practice(), {At(3, 0)}}, 3);
  ExpectOneOf({"six is nothing in the exact game",
               art,
               Cell::Cross,
               {Goal::ExactFive, 0, 0, 0},
               {At(5, 2)}},
              3);
}

// Random boards of the sizes managers use and the game's, filled to various degrees.
TEST(ChooseMove, PlaysOnlyOnEmptyCellsOfTheBoard) {
  // On the 7 x 3 board a line of five fits only across.
  const std::pair<int, int> sizes[] = {{15, 15}, {20, 20}, {33, 24}, {40, 40}, {7, 3}};
  // The fixed seed gives the same boards on each run. All draws share this generator, so an added
  // size or draw changes every board after it.
  std::mt19937 rng(7);
  for (const auto& [columns, rows] : sizes) {
    for (int percent : {5, 40, 95}) {
      Board b(columns, rows);
      for (Cell& c : b.Cells) {
        // Relies on the numbering of Cell: 1 to 3 must be the three kinds that are not Empty.
        // Fives may already stand on such a board, so the test asks only for a legal move.
        if (static_cast<int>(rng() % 100) < percent) c = static_cast<Cell>(1 + rng() % 3);
      }
      for (Goal goal : {Goal::FirstFive, Goal::ExactFive, Goal::Points}) {
        for (int strength : {1, 3}) {
          Settings s = Unhurried();
          s.Strength = strength;
          s.Seed = rng();
          const auto m = ChooseMove(b, Cell::Nought, {goal, 5, 0, 0}, s);
          const bool anyEmpty = std::count(b.Cells.begin(), b.Cells.end(), Cell::Empty) > 0;
          // At 95 percent the 21 cells of the smallest board may all be filled, and then having no
          // move is the right answer.
          ASSERT_EQ(m.has_value(), anyEmpty) << columns << "x" << rows << " " << percent << "%";
          if (!m) continue;
          ASSERT_TRUE(b.Inside(m->X, m->Y)) << m->X << "," << m->Y;
          EXPECT_EQ(b.At(m->X, m->Y), Cell::Empty)
              << columns << "x" << rows << " " << percent << "%";
        }
      }
    }
  }
}

// The empty cell is the last column and row of the board, 32 columns and 23 rows from the only
// mark, so a search that looks only near marks would miss it.
TEST(ChooseMove, FindsTheOneEmptyCellFarFromAnyMark) {
  Board b(33, 24);
  std::fill(b.Cells.begin(), b.Cells.end(), Cell::Spent);
  b.Set(0, 0, Cell::Cross);
  b.Set(32, 23, Cell::Empty);
  for (int strength = 1; strength <= 3; ++strength) {
    Settings s = Unhurried();
    s.Strength = strength;
    EXPECT_EQ(ChooseMove(b, Cell::Cross, PointGame(0, 0, 0), s), (Move{32, 23}));
  }
}

TEST(ChooseMove, FullBoardHasNoMove) {
  Board b(19, 19);
  // The values run 1, 2, 3 and round again, so no cell stays empty.
  for (size_t i = 0; i < b.Cells.size(); ++i) b.Cells[i] = static_cast<Cell>(1 + i % 3);
  for (int strength = 1; strength <= 3; ++strength) {
    Settings s = Unhurried();
    s.Strength = strength;
    EXPECT_FALSE(ChooseMove(b, Cell::Cross, PointGame(5, 0, 0), s).has_value());
    EXPECT_FALSE(ChooseMove(b, Cell::Nought, Practice(), s).has_value());
  }
}

// Halves are rounded down: 33 / 2 is 16 and 24 / 2 is 12. Of the two middle rows, 11 and 12, the
// test fixes the second.
TEST(ChooseMove, TheFirstMoveGoesToTheCentre) {
  for (int strength = 1; strength <= 3; ++strength) {
    Settings s = Unhurried();
    s.Strength = strength;
    EXPECT_EQ(ChooseMove(Board(33, 24), Cell::Cross, Practice(), s), (Move{16, 12}));
  }
}

// Replayed games depend on this: a seed gives the same move whatever was asked before, and
// the weaker strengths vary their play with the seed.
TEST(ChooseMove, TheSeedDecidesTheMove) {
  const Board b = Draw({"......", "..XO..", "..OX..", ".X.O..", "......"});
  const Board other = Draw({".....", ".OX..", "..XO.", "....."});
  const uint64_t seeds[] = {1, 99, 12345678901ull};
  for (int strength = 1; strength <= 3; ++strength) {
    SCOPED_TRACE(strength);
    // Fresh Settings for each call, so that only the board, the strength and the seed can differ
    // between two calls.
    const auto choose = [strength](const Board& board, uint64_t seed) {
      Settings s = Unhurried();
      s.Strength = strength;
      s.Seed = seed;
      return ChooseMove(board, Cell::Cross, Practice(), s);
    };
    std::vector<std::optional<Move>> first;
    for (uint64_t seed : seeds) first.push_back(choose(b, seed));
    // Again in the other order, with other positions and seeds asked in between.
    for (std::size_t i = std::size(seeds); i-- > 0;) {
      (void)choose(other, seeds[i] + 1);
      // Anything kept from an earlier call, such as a generator or stored results, would show up
      // here: seed 99, for example, is asked again right after the other board with seed 100.
      EXPECT_EQ(choose(b, seeds[i]), first[i]) << "seed " << seeds[i];
    }
    // Only the weaker strengths have to vary, so the count of distinct moves is not asked of
    // strength 3.
    if (strength == 3) continue;
    std::set<std::pair<int, int>> seen;
    for (uint64_t seed = 0; seed < 20; ++seed) {
      const auto m = choose(b, seed);
      seen.insert({m->X, m->Y});
    }
    EXPECT_GT(seen.size(), 1u);  // an ignored seed gives one move
  }
}

}  // namespace
