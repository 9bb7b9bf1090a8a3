#include "match/placement.h"

#include <gtest/gtest.h>

#include "tests/match/match_fixture.h"

namespace {

// Lit positions of the 5 x 5 interior, row by row from the top.
constexpr const char* CrossShape[5] = {"X...X", ".X.X.", "..X..", ".X.X.", "X...X"};
constexpr const char* NoughtShape[5] = {".XXX.", "X...X", "X...X", "X...X", ".XXX."};
constexpr uint8_t Untouched = 5;

class PlacementTest : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    ChooseMatch(1, 5, 1);
    ClearSurface(Untouched, VisibleScreen);
    ClearSurface(Untouched, BackScreen);
    MatchState.CrossToMove = true;
  }
  void PlaceAt(int col, int row) {
    MatchState.CursorCol = static_cast<int16_t>(col);
    MatchState.CursorRow = static_cast<int16_t>(row);
    PlaceMark();
  }
  // The interior on both planes against the shape in the given colour.
  void ExpectShape(int col, int row, const char* const (&shape)[5], uint8_t colour) {
    for (Surface plane : {VisibleScreen, BackScreen})
      for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) {
          const uint8_t expected = shape[j][i] == 'X' ? colour : Untouched;
          EXPECT_EQ(plane[(6 * row + j) * ScreenWidth + 6 * col + 2 + i], expected)
              << (plane == VisibleScreen ? "visible" : "back") << " at " << i << "," << j;
        }
  }
  int ChangedPixels() {
    int changed = 0;
    for (Surface plane : {VisibleScreen, BackScreen})
      for (int i = 0; i < PlaneSize; ++i) changed += plane[i] != Untouched;
    return changed;
  }
};

TEST_F(PlacementTest, CrossesAndNoughtsAlternateInTheirColoursOnBothPlanes) {
  PlaceAt(10, 5);
  EXPECT_EQ(MatchState.Board[10][5], Cross);
  EXPECT_FALSE(MatchState.CrossToMove);
  ExpectShape(10, 5, CrossShape, 144);
  PlaceAt(42, 28);
  EXPECT_EQ(MatchState.Board[42][28], Nought);
  EXPECT_TRUE(MatchState.CrossToMove);
  ExpectShape(42, 28, NoughtShape, 98);
  EXPECT_EQ(ChangedPixels(), 2 * (9 + 12));
}

TEST_F(PlacementTest, AnOccupiedCellTakesNoMarkAndKeepsTheTurn) {
  for (const CellState occupant : {Cross, Nought, Spent}) {
    SCOPED_TRACE(occupant);
    for (const bool crossToMove : {true, false}) {
      MatchState.Board[20][15] = occupant;
      MatchState.CrossToMove = crossToMove;
      PlaceAt(20, 15);
      EXPECT_EQ(MatchState.Board[20][15], occupant);
      EXPECT_EQ(MatchState.CrossToMove, crossToMove);
      EXPECT_EQ(ChangedPixels(), 0);
    }
  }
}

}  // namespace
