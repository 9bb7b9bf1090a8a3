/*
 * Draws boards as rows of text, lets ScoreFives work on them and turns them back into text for
 * comparison. ScoreFives returns the number of fives and marks their cells spent in the very board
 * it is given, so both the count and the board are checked.
 */
#include "brain/point_scoring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using opponent::Board;
using opponent::Cell;

// Rows of text: X own, O other, # spent, . empty.
Board FromRows(const std::vector<std::string>& rows) {
  // The first row sets the width, so there must be at least one row and none may be shorter than
  // the first.
  Board board(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  for (int y = 0; y < board.Rows; ++y)
    for (int x = 0; x < board.Columns; ++x) {
      const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
      board.Set(x, y,
                c == 'X'   ? Cell::Cross
                : c == 'O' ? Cell::Nought
                : c == '#' ? Cell::Spent
                           : Cell::Empty);
    }
  return board;
}

std::vector<std::string> ToRows(const Board& board) {
  std::vector<std::string> rows;
  for (int y = 0; y < board.Rows; ++y) {
    std::string row;
    // The cell's number is the index into this text, so the order here must follow the values of
    // Cell.
    for (int x = 0; x < board.Columns; ++x) row += ".XO#"[static_cast<int>(board.At(x, y))];
    rows.push_back(row);
  }
  return rows;
}

TEST(BrainPointRule, FivesScoreOnceAndTurnSpentAsInTheGame) {
  struct Case {
    std::string Name;
    std::vector<std::string> Before, After;
    int Fives;
  };
  // In the first case columns 0 to 4 are spent and column 5 keeps its mark. In the shared case the
  // row takes the corner first, which leaves four marks down the column and a count of 1.
  for (const Case& c : {
           Case{"six across: the leftmost five", {"XXXXXX.", "......."}, {"#####X.", "......."}, 1},
           Case{"a spent cell breaks the line", {"XX#XXX.", "......."}, {"XX#XXX.", "......."}, 0},
           Case{"the other side's line stays", {"OOOOO..", "XXXX..."}, {"OOOOO..", "XXXX..."}, 0},
           Case{"across before down through the shared mark",
                {"XXXXX", "X....", "X....", "X....", "X...."},
                {"#####", "X....", "X....", "X....", "X...."},
                1},
           Case{"up-right diagonal",
                {"....X", "...X.", "..X..", ".X...", "X...."},
                {"....#", "...#.", "..#..", ".#...", "#...."},
                1},
       }) {
    SCOPED_TRACE(c.Name);
    Board board = FromRows(c.Before);
    EXPECT_EQ(brain::ScoreFives(board, Cell::Cross), c.Fives);
    EXPECT_EQ(ToRows(board), c.After);
  }
}

}  // namespace
