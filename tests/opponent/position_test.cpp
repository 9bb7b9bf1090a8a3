#include "opponent/position.h"

#include <gtest/gtest.h>

#include <random>

#include "rules/point_rule.h"
#include "tests/opponent/board_art.h"

namespace {

using opponent::Board;
using opponent::Cell;
using opponent::Goal;
using opponent::Position;
using opponent::Rules;
using opponent_test::Draw;

struct SixCase {
  const char* Name;
  std::vector<std::string> Art;  // the last cross, at '+', makes a line of six
  int LiveX, LiveY;              // the one cross of the six left live
};

// A line of six scores once; the game's scan decides which five cells are spent.
TEST(Position, ALineOfSixSpendsTheFiveTheGameCounts) {
  const SixCase cases[] = {
      {"across, the leftmost five", {"XXX+XX"}, 5, 0},
      {"down, the topmost five", {"X", "X", "+", "X", "X", "X"}, 0, 5},
      {"down-right, the upper left five",
       {"X.....", ".X....", "..+...", "...X..", "....X.", ".....X"},
       5,
       5},
      {"up-right, the upper right five",
       {".....X", "....X.", "...+..", "..X...", ".X....", "X....."},
       0,
       5},
  };
  for (const SixCase& c : cases) {
    std::vector<std::string> art = c.Art;
    int px = 0, py = 0;
    for (size_t y = 0; y < art.size(); ++y) {
      const size_t x = art[y].find('+');
      if (x == std::string::npos) continue;
      px = static_cast<int>(x);
      py = static_cast<int>(y);
      art[y][x] = '.';
    }
    Position p(Draw(art), Rules{Goal::Points, 5, 2, 0}, 1);
    EXPECT_FALSE(p.Play(p.CellOf(px + 5, py + 5), 1)) << c.Name;
    EXPECT_EQ(p.Points(1), 3) << c.Name;
    int live = 0;
    for (size_t y = 0; y < art.size(); ++y) {
      for (size_t x = 0; x < art[y].size(); ++x) {
        const int cell = p.CellOf(static_cast<int>(x) + 5, static_cast<int>(y) + 5);
        if (p.At(cell) == 1) {
          ++live;
          EXPECT_EQ(static_cast<int>(x), c.LiveX) << c.Name;
          EXPECT_EQ(static_cast<int>(y), c.LiveY) << c.Name;
        }
      }
    }
    EXPECT_EQ(live, 1) << c.Name;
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
      for (Cell& c : b.Cells) {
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
      for (int y = 0; y < b.Rows; ++y) {
        for (int x = 0; x < b.Columns; ++x) {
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

// The engine's incremental position against the point rule itself on random point games:
// after every move the same cells are spent, the same points scored, and the shapes are those
// of a position built afresh; undoing every move gives back the first board.
TEST(Position, KeepsTheSameCellsAndPointsAsThePointRuleOnRandomGames) {
  std::mt19937 rng(17);
  int fives = 0, crossings = 0;
  for (int game = 0; game < 120; ++game) {
    // Small boards crowd up and make many fives, some of them two at once.
    const int side = 7 + game % 6;
    Board reference(side + game % 3, side);
    const Rules rules{Goal::Points, 0, 0, 0};
    Position p(reference, rules, 1);
    int points[2] = {0, 0};
    std::vector<int> played;
    for (int ply = 0;; ++ply) {
      std::vector<int> empty;
      p.Candidates(empty);
      if (empty.empty()) break;
      const int mover = 1 + ply % 2;
      // Half the moves go where the mover makes a three or more, so that lines cross often.
      const std::vector<int>& strong = p.ThreatCells(mover);
      int cell = !strong.empty() && rng() % 2 ? strong[rng() % strong.size()]
                                              : empty[rng() % empty.size()];
      for (int c : strong) {
        int lines = 0;
        for (int d = 0; d < opponent::Directions; ++d)
          lines += p.ShapeAt(mover, c, d) == opponent::Shape::Five;
        if (lines >= 2) cell = c;  // two lines of five at once, whenever the board offers them
      }
      int lines = 0;
      for (int d = 0; d < opponent::Directions; ++d)
        lines += p.ShapeAt(mover, cell, d) == opponent::Shape::Five;
      crossings += lines >= 2;
      const opponent::Move m = p.MoveOf(cell);
      p.Play(cell, mover);
      played.push_back(cell);
      reference.Set(m.X, m.Y, static_cast<Cell>(mover));
      const int scored = rules::ScoreFives(
          {reference.Columns, reference.Rows, reinterpret_cast<uint8_t*>(reference.Cells.data())},
          static_cast<rules::Cell>(mover));
      points[mover - 1] += scored;
      fives += scored;
      ASSERT_EQ(p.Points(1), points[0]) << "game " << game << " ply " << ply;
      ASSERT_EQ(p.Points(2), points[1]) << "game " << game << " ply " << ply;
      const Position fresh(reference, Rules{Goal::Points, 0, points[0], points[1]}, 1);
      for (int y = 0; y < reference.Rows; ++y) {
        for (int x = 0; x < reference.Columns; ++x) {
          const int c = p.CellOf(x, y);
          ASSERT_EQ(p.At(c), fresh.At(c))
              << "game " << game << " ply " << ply << " at " << x << "," << y;
          for (int s = 1; s <= 2 && p.IsEmpty(c); ++s) {
            for (int d = 0; d < opponent::Directions; ++d)
              ASSERT_EQ(p.ShapeAt(s, c, d), fresh.ShapeAt(s, c, d));
          }
        }
      }
    }
    while (!played.empty()) {
      p.Undo();
      played.pop_back();
    }
    EXPECT_EQ(p.Points(1) + p.Points(2), 0);
    for (int y = 0; y < reference.Rows; ++y) {
      for (int x = 0; x < reference.Columns; ++x)
        ASSERT_EQ(p.At(p.CellOf(x, y)), opponent::EmptyCell);
    }
  }
  // The games must have tried the rule: many fives, and moves that made two lines of five at
  // once, of which the rule's order picks one.
  EXPECT_GT(fives, 100);
  EXPECT_GT(crossings, 10);
}

}  // namespace
