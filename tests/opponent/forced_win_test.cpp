#include <gtest/gtest.h>

#include "opponent/position.h"
#include "opponent/threat_search.h"
#include "tests/opponent/board_art.h"

namespace {

using opponent::Board;
using opponent::Cell;
using opponent::Goal;
using opponent::Move;
using opponent::Rules;
using opponent::Settings;
using opponent_test::Draw;
using opponent_test::Unhurried;

struct Puzzle {
  const char* Name;
  std::vector<std::string> Art;
  bool ByFoursAlone;  // a VCF; otherwise it takes threes (VCT)
  int Moves;          // the attacker's moves to the five, at most
};

// Cross to move in each; the first three are won by fours alone (VCF), the others need threes.
const Puzzle Puzzles[] = {
    {"double four", {"OXX.X.", "...X..", "...X..", "...X..", "...O.."}, true, 2},
    {"four, then four-three", {"OXXX..", "....X.", "....X.", "......", "......"}, true, 3},
    {"four, then a four-three",
     {"....O....", "OXXX.....", "....X....", "....X....", "..XX.....", "........."},
     true,
     4},
    {"three-three", {"......", "..X...", "..X...", "XX....", "......", "......"}, false, 3},
    {"a four, then threes",
     {"......O", "OXXX...", "....X..", "..XX...", "..O....", "......."},
     false,
     5},
};

bool FiveThrough(const Board& b, Move m, Cell side) {
  static constexpr int Steps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  for (const auto& s : Steps) {
    int run = 1;
    for (int dir : {-1, 1}) {
      for (int k = 1; b.Inside(m.X + dir * k * s[0], m.Y + dir * k * s[1]) &&
                      b.At(m.X + dir * k * s[0], m.Y + dir * k * s[1]) == side;
           ++k) {
        ++run;
      }
    }
    if (run >= 5) return true;
  }
  return false;
}

bool Found(const Board& b, bool threes, bool counterFours = true) {
  opponent::Position p(b, Rules{}, 1);
  opponent::MoveBudget budget(200000, std::nullopt);
  opponent::WorkLimit limit(200000, budget);
  opponent::ThreatMemo memo;
  return opponent::FindForcedWin(p, 1, {12, threes, counterFours}, memo, limit).has_value();
}

TEST(ForcedWin, ThreatSearchFindsEachPuzzleAndNeedsThreesOnlyWhereItShould) {
  for (const Puzzle& z : Puzzles) {
    const Board b = Draw(z.Art);
    EXPECT_TRUE(Found(b, true)) << z.Name;
    EXPECT_EQ(Found(b, false), z.ByFoursAlone) << z.Name;
    // The same position with the other side to move first is no forced win for it.
    opponent::Position p(b, Rules{}, 2);
    opponent::MoveBudget budget(200000, std::nullopt);
    opponent::WorkLimit limit(200000, budget);
    opponent::ThreatMemo memo;
    EXPECT_FALSE(opponent::FindForcedWin(p, 2, {12, true}, memo, limit).has_value()) << z.Name;
  }
}

// The engine at full strength plays the puzzle out against itself defending: the attack must
// end in a five within the puzzle's moves, however the defence answers.
TEST(ForcedWin, EnginePlaysEachPuzzleToAFive) {
  for (const Puzzle& z : Puzzles) {
    Board b = Draw(z.Art);
    bool five = false;
    for (int turn = 0; turn < z.Moves && !five; ++turn) {
      Settings s = Unhurried();
      s.Seed = static_cast<uint64_t>(turn);
      const auto attack = opponent::ChooseMove(b, Cell::Cross, Rules{}, s);
      ASSERT_TRUE(attack.has_value());
      b.Set(attack->X, attack->Y, Cell::Cross);
      five = FiveThrough(b, *attack, Cell::Cross);
      if (five) break;
      const auto defence = opponent::ChooseMove(b, Cell::Nought, Rules{}, s);
      ASSERT_TRUE(defence.has_value());
      b.Set(defence->X, defence->Y, Cell::Nought);
      ASSERT_FALSE(FiveThrough(b, *defence, Cell::Nought)) << z.Name;
    }
    EXPECT_TRUE(five) << z.Name;
  }
}

// Boxed in, or with a four of the defender's own to answer first, there is none.
TEST(ForcedWin, NoWinIsFoundWhereTheDefenceHoldsOrStrikesFirst) {
  const std::vector<std::vector<std::string>> held = {
      {"OOOOOOO", "OXXOXXO", "OOOOOOO"},
      {"......", "..X...", "..X...", "XX....", "......", "......", "XOOOO."},
  };
  for (const auto& art : held) EXPECT_FALSE(Found(Draw(art), true)) << art[0];
}

// Cross's threes look like a win only while Nought's own fours are left out: Nought answers a
// three with a four along its diagonal, which Cross must block, and the attack falls apart.
TEST(ForcedWin, TheDefenceMayAnswerAThreeWithAFourOfItsOwn) {
  const Board b = Draw({"........", ".X......", "...X....", "...X....", ".XX.O...", "...O....",
                        "..O.....", "........"});
  EXPECT_TRUE(Found(b, true, false));
  EXPECT_FALSE(Found(b, true, true));
}

}  // namespace
