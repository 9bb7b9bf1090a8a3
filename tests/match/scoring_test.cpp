#include "match/scoring.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/match/match_fixture.h"

namespace {

struct Cell {
  int Col, Row;
};
struct Line {
  Cell Start;
  int ColStep, RowStep, Length;
  CellState Mark;
};
struct ScoringCase {
  const char* Name;
  std::vector<Line> Lines;
  int Points1, Points2;
  std::vector<Cell> SpentCells;  // every cell that must be Spent afterwards
  std::vector<Cell> LiveCells;   // marks that must stay as they were
};

std::vector<Cell> Across(int col, int row, int n) {
  std::vector<Cell> cells;
  for (int k = 0; k < n; ++k) cells.push_back({col + k, row});
  return cells;
}

const ScoringCase Cases[] = {
    {"corner five across", {{{10, 5}, 1, 0, 5, Cross}}, 1, 0, Across(10, 5, 5), {}},
    {"five at the right edge", {{{38, 12}, 1, 0, 5, Cross}}, 1, 0, Across(38, 12, 5), {}},
    {"four at the right edge", {{{39, 12}, 1, 0, 4, Cross}}, 0, 0, {}, Across(39, 12, 4)},
    {"six across: the leftmost five",
     {{{20, 8}, 1, 0, 6, Cross}},
     1,
     0,
     Across(20, 8, 5),
     {{25, 8}}},
    {"six down: the topmost five",
     {{{30, 10}, 0, 1, 6, Nought}},
     0,
     1,
     {{30, 10}, {30, 11}, {30, 12}, {30, 13}, {30, 14}},
     {{30, 15}}},
    {"six up-right: the upper right five",
     {{{15, 20}, 1, -1, 6, Cross}},
     1,
     0,
     {{16, 19}, {17, 18}, {18, 17}, {19, 16}, {20, 15}},
     {{15, 20}}},
    {"across and down through one mark: across counts",
     {{{20, 10}, 1, 0, 5, Cross}, {{22, 11}, 0, 1, 4, Cross}},
     1,
     0,
     Across(20, 10, 5),
     {{22, 11}, {22, 12}, {22, 13}, {22, 14}}},
    {"down and down-right through one mark: down counts",
     {{{12, 6}, 0, 1, 5, Cross}, {{13, 7}, 1, 1, 4, Cross}},
     1,
     0,
     {{12, 6}, {12, 7}, {12, 8}, {12, 9}, {12, 10}},
     {{13, 7}, {14, 8}, {15, 9}, {16, 10}}},
    {"up-right five of noughts",
     {{{20, 14}, 1, -1, 5, Nought}},
     0,
     1,
     {{20, 14}, {21, 13}, {22, 12}, {23, 11}, {24, 10}},
     {}},
    {"down-right five at the bottom corner",
     {{{38, 24}, 1, 1, 5, Nought}},
     0,
     1,
     {{38, 24}, {39, 25}, {40, 26}, {41, 27}, {42, 28}},
     {}},
    {"five across on the bottom row", {{{20, 28}, 1, 0, 5, Nought}}, 0, 1, Across(20, 28, 5), {}},
    {"up-right five from the bottom row",
     {{{10, 28}, 1, -1, 5, Cross}},
     1,
     0,
     {{10, 28}, {11, 27}, {12, 26}, {13, 25}, {14, 24}},
     {}},
    {"four marks and a spent cell",
     {{{10, 20}, 1, 0, 4, Cross}, {{14, 20}, 1, 0, 1, Spent}},
     0,
     0,
     {{14, 20}},
     Across(10, 20, 4)},
    {"a nought breaks the crosses",
     {{{10, 20}, 1, 0, 2, Cross}, {{12, 20}, 1, 0, 1, Nought}, {{13, 20}, 1, 0, 2, Cross}},
     0,
     0,
     {},
     Across(10, 20, 5)},
    {"both players' fives in one pass",
     {{{10, 6}, 1, 0, 5, Cross}, {{10, 8}, 1, 0, 5, Nought}},
     1,
     1,
     [] {
       auto cells = Across(10, 6, 5);
       for (const Cell c : Across(10, 8, 5)) cells.push_back(c);
       return cells;
     }(),
     {}},
};

class ScoringTest : public MatchFixture {
 protected:
  void Lay(const std::vector<Line>& lines) {
    for (const Line& line : lines)
      for (int k = 0; k < line.Length; ++k)
        MatchState.Board[line.Start.Col + k * line.ColStep][line.Start.Row + k * line.RowStep] =
            line.Mark;
  }
  CellState Before(const std::vector<Line>& lines, Cell cell) {
    for (const Line& line : lines)
      for (int k = 0; k < line.Length; ++k)
        if (line.Start.Col + k * line.ColStep == cell.Col &&
            line.Start.Row + k * line.RowStep == cell.Row)
          return line.Mark;
    return Empty;
  }
};

TEST_F(ScoringTest, EachBoardScoresTheFivesItsLinesDecide) {
  for (const ScoringCase& c : Cases) {
    SCOPED_TRACE(c.Name);
    ChooseMatch(1, 5, 1);
    for (auto& column : MatchState.Board)
      for (CellState& cell : column) cell = Empty;
    MatchState.Points[1] = MatchState.Points[2] = 0;
    Lay(c.Lines);
    ScoreFives();
    EXPECT_EQ(MatchState.Points[1], c.Points1);
    EXPECT_EQ(MatchState.Points[2], c.Points2);
    int spent = 0;
    for (const auto& column : MatchState.Board)
      for (CellState cell : column) spent += cell == Spent;
    EXPECT_EQ(spent, static_cast<int>(c.SpentCells.size()));
    for (const Cell cell : c.SpentCells) EXPECT_EQ(MatchState.Board[cell.Col][cell.Row], Spent);
    for (const Cell cell : c.LiveCells)
      EXPECT_EQ(MatchState.Board[cell.Col][cell.Row], Before(c.Lines, cell));
  }
}

TEST_F(ScoringTest, AFiveIsCountedOnceAcrossPasses) {
  ChooseMatch(1, 5, 1);
  Lay({{{10, 5}, 1, 0, 5, Cross}});
  ScoreFives();
  ScoreFives();
  EXPECT_EQ(MatchState.Points[1], 1);
}

TEST_F(ScoringTest, APointNamesThePlayerInTheMessageBar) {
  ChooseMatch(1, 5, 1);
  Lay({{{20, 20}, 0, 1, 5, Nought}});
  ScoreFives();
  EXPECT_EQ(MatchState.Message, ShortText(Cp437(" sai pisteen!")));
  EXPECT_TRUE(MatchState.MessagePending);

  MatchState.PlayerName[1] = ShortText(Cp437("Äijä"));
  Lay({{{10, 10}, 1, 1, 5, Cross}});
  ScoreFives();
  EXPECT_EQ(MatchState.Message, ShortText(Cp437("Äijä sai pisteen!")));
}

TEST_F(ScoringTest, SpentCellsShowTheSameSpeckleOfThePlayersShadesOnBothPlanes) {
  ChooseMatch(1, 5, 1);
  ClearSurface(0, VisibleScreen);
  ClearSurface(0, BackScreen);
  Lay({{{10, 5}, 1, 0, 5, Cross}, {{30, 20}, 1, 0, 5, Nought}});
  ScoreFives();
  for (const auto& [col, low] : {std::pair{10, 144}, std::pair{30, 96}})
    for (int k = 0; k < 5; ++k) {
      const int x = PixelXOfColumn(col + k), y = PixelYOfRow(col == 10 ? 5 : 20);
      const auto seen = Region(VisibleScreen, x, y, x + 4, y + 4);
      EXPECT_EQ(seen, Region(BackScreen, x, y, x + 4, y + 4));
      for (uint8_t p : seen) {
        EXPECT_GE(p, low);
        EXPECT_LE(p, low + 14);
      }
    }
  // Only the interiors: the grid lines around them are untouched.
  EXPECT_EQ(VisibleScreen[(6 * 5 - 1) * ScreenWidth + 6 * 10 + 2], 0);
  EXPECT_EQ(VisibleScreen[(6 * 5) * ScreenWidth + 6 * 10 + 1], 0);
}

TEST_F(ScoringTest, TheGridIsFullOnlyWhenNoPlayCellIsEmpty) {
  for (int col = FirstPlayColumn; col <= LastPlayColumn; ++col)
    for (int row = FirstPlayRow; row <= LastPlayRow; ++row)
      MatchState.Board[col][row] = (col + row) % 3 == 0 ? Spent : (col % 2 ? Cross : Nought);
  CheckGridFull();
  EXPECT_TRUE(MatchState.GridFull);
  for (const Cell empty : {Cell{10, 5}, Cell{42, 28}, Cell{26, 16}}) {
    MatchState.Board[empty.Col][empty.Row] = Empty;
    CheckGridFull();
    EXPECT_FALSE(MatchState.GridFull) << empty.Col << "," << empty.Row;
    MatchState.Board[empty.Col][empty.Row] = Cross;
  }
}

}  // namespace
