#include <gtest/gtest.h>

#include <random>

#include "opponent/position.h"
#include "tests/opponent/board_art.h"

namespace {

using opponent::Board;
using opponent::Cell;
using opponent::Goal;
using opponent::Position;
using opponent::Rules;
using opponent_test::Draw;

struct SixCase {
  const char* name;
  std::vector<std::string> art;  // the last cross, at '+', makes a line of six
  int liveX, liveY;              // the one cross of the six left live
};

// A line of six scores once; the game's scan decides which five cells are spent.
TEST(Position, ALineOfSixSpendsTheFiveTheGameCounts) {
  const SixCase cases[] = {
      {"across, the leftmost five", {"XXX+XX"}, 5, 0},
      {"down, the topmost five", {"X", "X", "+", "X", "X", "X"}, 0, 5},
      {"down-right, the upper left five", {"X.....", ".X....", "..+...", "...X..", "....X.", ".....X"}, 5, 5},
      {"up-right, the upper right five", {".....X", "....X.", "...+..", "..X...", ".X....", "X....."}, 0, 5},
  };
  for (const SixCase& c : cases) {
    std::vector<std::string> art = c.art;
    int px = 0, py = 0;
    for (size_t y = 0; y < art.size(); ++y) {
      const size_t x = art[y].find('+');
      if (x == std::string::npos) continue;
      px = static_cast<int>(x);
      py = static_cast<int>(y);
      art[y][x] = '.';
    }
    Position p(Draw(art), Rules{Goal::Points, 5, 2, 0}, 1);
    EXPECT_FALSE(p.Play(p.CellOf(px + 5, py + 5), 1)) << c.name;
    EXPECT_EQ(p.Points(1), 3) << c.name;
    int live = 0;
    for (size_t y = 0; y < art.size(); ++y) {
      for (size_t x = 0; x < art[y].size(); ++x) {
        const int cell = p.CellOf(static_cast<int>(x) + 5, static_cast<int>(y) + 5);
        if (p.At(cell) == 1) {
          ++live;
          EXPECT_EQ(static_cast<int>(x), c.liveX) << c.name;
          EXPECT_EQ(static_cast<int>(y), c.liveY) << c.name;
        }
      }
    }
    EXPECT_EQ(live, 1) << c.name;
  }
}

TEST(Position, AFiveAtTheLimitWinsAndOnlyThen) {
  const Board b = Draw({"XXXX."});
  for (const auto& [limit, own, wins] : {std::tuple{5, 4, true}, {5, 3, false}, {0, 50, false}}) {
    Position p(b, Rules{Goal::Points, limit, own, 0}, 1);
    EXPECT_EQ(p.Play(p.CellOf(9, 5), 1), wins) << limit << " " << own;
  }
  Position practice(b, Rules{}, 1);
  EXPECT_TRUE(practice.Play(practice.CellOf(9, 5), 1));
}

// Playing and taking back, with fives scored and spent on the way, must leave every shape as a
// position built afresh from the same board would have it.
TEST(Position, ShapesFollowEveryMoveAndUndo) {
  std::mt19937 rng(3);
  Board board(15, 15);
  for (Goal goal : {Goal::FirstFive, Goal::ExactFive, Goal::Points}) {
    for (int round = 0; round < 6; ++round) {
      Board b = board;
      for (Cell& c : b.cells) {
        const unsigned r = rng() % 10;
        c = r < 2 ? Cell::Cross : r < 4 ? Cell::Nought : r < 5 ? Cell::Spent : Cell::Empty;
      }
      const Rules rules{goal, 0, 0, 0};
      Position p(b, rules, 1);
      std::vector<int> played;
      for (int step = 0; step < 40; ++step) {
        std::vector<int> empty;
        p.Candidates(empty);
        if (!empty.empty() && (played.empty() || rng() % 3 != 0)) {
          const int cell = empty[rng() % empty.size()];
          if (goal != Goal::Points && p.MakesFive(1 + static_cast<int>(step % 2), cell)) continue;
          p.Play(cell, 1 + step % 2);
          played.push_back(cell);
        } else if (!played.empty()) {
          p.Undo();
          played.pop_back();
        }
      }
      while (!played.empty()) {
        p.Undo();
        played.pop_back();
      }
      const Position fresh(b, rules, 1);
      for (int y = 0; y < b.rows; ++y) {
        for (int x = 0; x < b.columns; ++x) {
          const int cell = p.CellOf(x, y);
          ASSERT_EQ(p.At(cell), fresh.At(cell));
          if (!p.IsEmpty(cell)) continue;
          for (int side = 1; side <= 2; ++side) {
            for (int d = 0; d < opponent::Directions; ++d) {
              ASSERT_EQ(p.ShapeAt(side, cell, d), fresh.ShapeAt(side, cell, d)) << x << "," << y;
            }
          }
        }
      }
      EXPECT_EQ(p.ThreatCells(1).size(), fresh.ThreatCells(1).size());
      EXPECT_EQ(p.ThreatCells(2).size(), fresh.ThreatCells(2).size());
    }
  }
}

}  // namespace
