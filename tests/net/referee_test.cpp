#include "server/referee.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using server::Phase;
using server::Referee;
using server::Verdict;

net::MatchSettings Settings(int type, int limit) {
  net::MatchSettings settings;
  constexpr int Wins[] = {0, 1, 1, 2, 5};
  settings.GameType = type;
  settings.PointLimit = limit;
  settings.WinsNeeded = Wins[type];
  return settings;
}

// Crosses along row 0 from column `first`, noughts along row 2: crosses five first.
void CrossesScoreAFive(Referee& referee, int first = 0) {
  for (int k = 0; k < 5; ++k) {
    ASSERT_EQ(referee.Move(1, first + k, 0), Verdict::Accepted);
    if (k < 4) {
      ASSERT_EQ(referee.Move(2, first + k, 2), Verdict::Accepted);
    }
  }
}

TEST(RefereeTest, OnlyTheSeatToMovePlacesAndOnlyOnAnEmptyCell) {
  Referee referee(Settings(1, 0));
  EXPECT_EQ(referee.Move(2, 0, 0), Verdict::NotYourTurn);
  EXPECT_EQ(referee.Move(1, 0, 0), Verdict::Accepted);
  EXPECT_EQ(referee.Move(1, 1, 0), Verdict::NotYourTurn);
  EXPECT_EQ(referee.Move(2, 0, 0), Verdict::CellTaken);
  EXPECT_EQ(referee.SeatToMove(), 2);  // a refused move keeps the turn
}

TEST(RefereeTest, AFiveScoresOnceAndItsCellsAreSpent) {
  Referee referee(Settings(1, 0));
  CrossesScoreAFive(referee, 3);
  EXPECT_EQ(referee.Points(1), 1);
  EXPECT_EQ(referee.Points(2), 0);
  EXPECT_EQ(referee.CellAt(3, 0), 3);
  EXPECT_EQ(referee.Move(2, 5, 0), Verdict::CellTaken);  // spent
  // A sixth cross beside the spent five makes no second point.
  ASSERT_EQ(referee.Move(2, 10, 10), Verdict::Accepted);
  ASSERT_EQ(referee.Move(1, 8, 0), Verdict::Accepted);
  EXPECT_EQ(referee.Points(1), 1);
  EXPECT_EQ(referee.CurrentPhase(), Phase::Play);
}

TEST(RefereeTest, AGameAtTheLimitWaitsForOneKeyThenTheNextGameStartsWithCrosses) {
  Referee referee(Settings(3, 1));
  CrossesScoreAFive(referee);
  EXPECT_EQ(referee.CurrentPhase(), Phase::ResultWait);
  EXPECT_EQ(referee.Wins(1), 1);
  EXPECT_EQ(referee.Move(2, 20, 20), Verdict::Dropped);  // nobody moves in a wait
  EXPECT_EQ(referee.Key(2, ' '), Verdict::Accepted);
  EXPECT_EQ(referee.CurrentPhase(), Phase::Play);
  EXPECT_EQ(referee.SeatToMove(), 1);
  EXPECT_EQ(referee.CellAt(0, 0), 0);
  EXPECT_EQ(referee.Points(1), 0);
  // The second win ends the two-win tournament after its result wait.
  CrossesScoreAFive(referee);
  EXPECT_EQ(referee.Wins(1), 2);
  EXPECT_EQ(referee.Key(1, 'x'), Verdict::Accepted);
  EXPECT_EQ(referee.CurrentPhase(), Phase::Over);
  EXPECT_EQ(referee.QuitBy(), 0);
}

// No fives at all: pairs of columns alternate, and every row shifts the pattern by a pair.
void FillWithoutFives(Referee& referee) {
  std::vector<std::pair<int, int>> crosses, noughts;
  for (int row = 0; row < net::PlayRows; ++row)
    for (int col = 0; col < net::PlayColumns; ++col)
      ((col / 2 + row) % 2 ? crosses : noughts).push_back({col, row});
  ASSERT_EQ(crosses.size(), noughts.size());
  for (std::size_t i = 0; i < crosses.size(); ++i) {
    ASSERT_EQ(referee.Move(1, crosses[i].first, crosses[i].second), Verdict::Accepted);
    ASSERT_EQ(referee.Move(2, noughts[i].first, noughts[i].second), Verdict::Accepted);
  }
}

TEST(RefereeTest, AFullGridWaitsTwiceAndADrawnPointGameWithALimitPlaysAgain) {
  Referee referee(Settings(1, 2));
  FillWithoutFives(referee);
  ASSERT_EQ(referee.Points(1) + referee.Points(2), 0);
  EXPECT_EQ(referee.CurrentPhase(), Phase::GridFullWait);
  EXPECT_EQ(referee.Key(1, ' '), Verdict::Accepted);
  EXPECT_EQ(referee.CurrentPhase(), Phase::ResultWait);
  EXPECT_EQ(referee.Key(2, ' '), Verdict::Accepted);
  EXPECT_EQ(referee.CurrentPhase(), Phase::Play);
  EXPECT_EQ(referee.Wins(1) + referee.Wins(2), 0);
}

TEST(RefereeTest, APointGameWithoutALimitEndsAfterItsFullGrid) {
  Referee referee(Settings(1, 0));
  FillWithoutFives(referee);
  referee.Key(1, ' ');
  referee.Key(1, ' ');
  EXPECT_EQ(referee.CurrentPhase(), Phase::Over);
}

TEST(RefereeTest, TheQuitQuestionTakesOnlyLowerCaseKToQuitAndEToStay) {
  Referee referee(Settings(2, 1));
  EXPECT_EQ(referee.Key(1, ' '), Verdict::Dropped);  // in play only Esc means something
  EXPECT_EQ(referee.Key(2, 27), Verdict::Accepted);
  EXPECT_EQ(referee.Move(1, 0, 0), Verdict::Dropped);
  EXPECT_EQ(referee.Key(1, 'K'), Verdict::Dropped);
  EXPECT_EQ(referee.Key(1, 'E'), Verdict::Accepted);
  EXPECT_EQ(referee.CurrentPhase(), Phase::Play);
  EXPECT_EQ(referee.Key(1, 27), Verdict::Accepted);
  EXPECT_EQ(referee.Key(2, 'k'), Verdict::Accepted);
  EXPECT_EQ(referee.CurrentPhase(), Phase::Over);
  EXPECT_EQ(referee.QuitBy(), 2);
}

}  // namespace
