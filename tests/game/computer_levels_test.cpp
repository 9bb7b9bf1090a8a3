// What each level of the computer must and must not find, played out against strength 3: a
// level that plays with another's settings, or a double threat that is not seen as one, shows
// here as a game won or lost that should not be.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "opponent/opponent.h"

namespace {

using opponent::Board;
using opponent::Cell;
using opponent::Move;

Board Draw(const std::vector<std::string>& art, int left, int top) {
  Board b(20, 20);
  for (size_t y = 0; y < art.size(); ++y)
    for (size_t x = 0; x < art[y].size(); ++x)
      if (art[y][x] != '.')
        b.Set(left + static_cast<int>(x), top + static_cast<int>(y),
              art[y][x] == 'X' ? Cell::Cross : Cell::Nought);
  return b;
}

bool FiveThrough(const Board& b, Move m, Cell side) {
  static constexpr int Steps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  for (const auto& s : Steps) {
    int run = 1;
    for (int dir : {-1, 1})
      for (int k = 1; b.Inside(m.X + dir * k * s[0], m.Y + dir * k * s[1]) &&
                      b.At(m.X + dir * k * s[0], m.Y + dir * k * s[1]) == side;
           ++k)
        ++run;
    if (run >= 5) return true;
  }
  return false;
}

// Cross at `crossStrength` against nought at `noughtStrength`, `first` to move, for at most
// `moves` moves each: the side that makes five, or Empty.
Cell PlayOut(Board b, int crossStrength, int noughtStrength, int moves, uint64_t seed,
             Cell first = Cell::Cross) {
  for (int turn = 0; turn < 2 * moves; ++turn) {
    const Cell side = (turn % 2 == 0) == (first == Cell::Cross) ? Cell::Cross : Cell::Nought;
    opponent::Settings s;
    s.Strength = side == Cell::Cross ? crossStrength : noughtStrength;
    s.Seed = seed * 1000 + static_cast<uint64_t>(turn);
    const auto m = opponent::ChooseMove(b, side, opponent::Rules{}, s);
    if (!m) return Cell::Empty;
    b.Set(m->X, m->Y, side);
    if (FiveThrough(b, *m, side)) return side;
  }
  return Cell::Empty;
}

// Cross to move wins by fours alone, in more of them than strength 2 looks for: positions of
// games between strength-1 players. Nought has no four.
struct Attack {
  std::vector<std::string> Art;
  int Left, Top;
};
const Attack DeepFourWins[] = {
    {{"..........", "...XOX..O.", "...XOOOOX.", "..OOXOXX..", ".O.XXOO.X.", ".X..XO....",
      ".O...XO.X.", ".........."},
     9,
     6},
    {{"...........", "......X....", "....O.OO...", ".....XO....", ".X..X.OX...", "..OXXX.O...",
      ".X.OO.X....", ".O..OXOO.X.", ".....O.....", "......X....", "..........."},
     6,
     4},
    {{".............", "..O.XOXOX....", "..XOOOXO.....", ".OXX.XOXO....", "..XO.OXOXO...",
      ".....OXO.X...", "...X.XO..XOX.", "....X.OOOX...", ".....OOXX....", "......X......",
      "............."},
     5,
     4},
    {{"........", "..OOO...", ".OXXXXO.", "..X...O.", ".X.OOXX.", "..OXO...", "....OXX.",
      "....XO..", "...O....", "........", ".....X..", "........"},
     6,
     3},
};
constexpr int AttackMoves = 10;
constexpr int DoubleThreatMoves = 3;  // a double threat made wins in three

TEST(ComputerLevels, OnlyStrengthThreeFindsTheDeepWinsByFours) {
  int strength2Wins = 0;
  for (size_t i = 0; i < std::size(DeepFourWins); ++i) {
    SCOPED_TRACE("position " + std::to_string(i));
    const Attack& a = DeepFourWins[i];
    const Board b = Draw(a.Art, a.Left, a.Top);
    EXPECT_EQ(PlayOut(b, 3, 3, AttackMoves, 0), Cell::Cross) << "strength 3 must find it";
    // A beginner can win against strength 1: it never sees these.
    EXPECT_NE(PlayOut(b, 1, 3, AttackMoves, 1), Cell::Cross) << "strength 1 must not find it";
    strength2Wins += PlayOut(b, 2, 3, AttackMoves, 1) == Cell::Cross;
  }
  EXPECT_LE(strength2Wins, 1) << "strength 2 plays like strength 3";
}

// Nought is to make a double threat next: two open threes, a four and an open three, or two
// fours at one cell. After the answer of strength 2 or 3 nought has no quick win, strength 3
// attacking and defending.
TEST(ComputerLevels, StrengthsTwoAndThreeStopADoubleThreatBeforeItIsMade) {
  struct Case {
    const char* Name;
    std::vector<std::string> Art;  // cross to move
  };
  for (const Case& c : {
           Case{"three and three",
                {"........", "..OO....", "....O...", "....O...", "........", "..X....."}},
           Case{"four and three",
                {"........", ".XOOO...", ".....O..", ".....O..", "........", "..X..X.."}},
           Case{"four and four",
                {"..........", ".XOOO.....", "..........", ".....O....", ".....O....", ".....O....",
                 "..X..X..X."}},
       }) {
    for (int strength : {2, 3}) {
      SCOPED_TRACE(std::string(c.Name) + ", strength " + std::to_string(strength));
      for (uint64_t seed = 0; seed < 2; ++seed) {
        Board b = Draw(c.Art, 5, 5);
        opponent::Settings s;
        s.Strength = strength;
        s.Seed = seed;
        const auto answer = opponent::ChooseMove(b, Cell::Cross, opponent::Rules{}, s);
        ASSERT_TRUE(answer.has_value());
        b.Set(answer->X, answer->Y, Cell::Cross);
        EXPECT_NE(PlayOut(b, 3, 3, DoubleThreatMoves, seed, Cell::Nought), Cell::Nought)
            << "answered " << answer->X - 5 << "," << answer->Y - 5;
      }
    }
  }
}

// Cross can make a double threat: strength 2 and 3 must make it and win with it.
TEST(ComputerLevels, StrengthsTwoAndThreeMakeTheirOwnDoubleThreat) {
  struct Case {
    const char* Name;
    std::vector<std::string> Art;  // cross to move
  };
  for (const Case& c : {
           Case{"three and three",
                {"........", "..XX....", "....X...", "....X...", "........", "..O....O"}},
           Case{"four and three",
                {"........", ".OXXX...", ".....X..", ".....X..", "........", "..O..O.O"}},
       }) {
    for (int strength : {2, 3}) {
      SCOPED_TRACE(std::string(c.Name) + ", strength " + std::to_string(strength));
      for (uint64_t seed = 0; seed < 2; ++seed)
        EXPECT_EQ(PlayOut(Draw(c.Art, 5, 5), strength, 3, DoubleThreatMoves, seed), Cell::Cross);
    }
  }
}

}  // namespace
