/*
 * Drives whole sessions through Respond, one protocol line at a time, and checks both the answers
 * and the state the session shows: position, rules, move budget and table size. Feed joins the
 * answers to several lines, and MoveOf tells a move from any other answer. State builds up inside
 * a Session, so the order of the lines matters and most tests depend on it. The last test calls
 * the engine directly, without a session.
 */
#include "brain/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "brain/command.h"

namespace {

using brain::Session;
using opponent::Cell;
using Lines = std::vector<std::string>;

// Every answer to the lines, in order.
Lines Feed(Session& session, const Lines& lines) {
  Lines answers;
  // A line may give no answer at all, so the result can be shorter than the input and its indexes
  // need not match those of the lines.
  for (const std::string& line : lines)
    for (const std::string& answer : session.Respond(line)) answers.push_back(answer);
  return answers;
}

// The cell of an "x,y" answer, or false when the answer is not a move.
bool MoveOf(const std::string& answer, int& x, int& y) {
  int numbers[2] = {};
  // Both numbers must be read before x and y are written, so a failed call leaves the caller's
  // values as they were.
  if (!brain::ReadNumbers(answer, numbers, 2)) return false;
  x = numbers[0];
  y = numbers[1];
  return true;
}

TEST(BrainSession, PlaysAShortGameWithLegalMovesAndKeepsThePosition) {
  Session session;
  EXPECT_EQ(Feed(session, {"START 15"}), Lines{"OK"});
  std::vector<std::pair<int, int>> theirs = {{0, 0}, {14, 14}, {0, 14}, {14, 0}};
  int x = 0, y = 0;
  // BEGIN makes the brain open the game. If it gave no answer, at() would throw and fail the test
  // instead of reading past the end.
  ASSERT_TRUE(MoveOf(Feed(session, {"BEGIN"}).at(0), x, y));
  // Counts the brain's marks, starting with the opening move just made.
  int own = 1;
  for (const auto& [tx, ty] : theirs) {
    // The brain may have taken this corner itself, and a TURN there would be answered with an
    // error.
    if (session.Position().At(tx, ty) != Cell::Empty) continue;
    const Lines answer = Feed(session, {"TURN " + std::to_string(tx) + "," + std::to_string(ty)});
    ASSERT_EQ(answer.size(), 1u);
    ASSERT_TRUE(MoveOf(answer[0], x, y)) << answer[0];
    ASSERT_TRUE(session.Position().Inside(x, y));
    EXPECT_EQ(session.Position().At(tx, ty), Cell::Nought);
    EXPECT_EQ(session.Position().At(x, y), Cell::Cross);
    ++own;
  }
  // Exactly one mark for each answered move: a lost or doubled mark anywhere on the board would
  // change this count.
  EXPECT_EQ(
      std::count(session.Position().Cells.begin(), session.Position().Cells.end(), Cell::Cross),
      own);
  // RESTART keeps the size, so all 225 cells of the 15 x 15 board are empty again.
  EXPECT_EQ(Feed(session, {"RESTART"}), Lines{"OK"});
  EXPECT_EQ(
      std::count(session.Position().Cells.begin(), session.Position().Cells.end(), Cell::Empty),
      15 * 15);
}

TEST(BrainSession, TakesAnImmediateFiveOnTheGameBoard) {
  Session session;
  // Field 1 is an own mark and field 2 the other side's. The own four covers columns 10 to 13 of
  // row 5 and column 14 is blocked, so only 9,5 completes the five. BOARD and its cells give no
  // answer of their own, and DONE asks for the move.
  const Lines answers = Feed(session, {"RECTSTART 33,24", "BOARD", "10,5,1", "11,5,1", "12,5,1",
                                       "13,5,1", "14,5,2", "10,6,2", "11,7,2", "DONE"});
  EXPECT_EQ(answers, (Lines{"OK", "9,5"}));
}

TEST(BrainSession, AnswersEveryMalformedOrMisplacedLineWithAnErrorAndGoesOn) {
  struct Case {
    Lines Before;  // sent first, answers not checked
    std::string Line;
    std::string Answer;
  };
  const Lines started = {"START 15"};
  // Fills the 5 x 5 board with all three fields in turn. Cell 7, for example, becomes "2,1,2":
  // column 7 % 5, row 7 / 5 and field 7 % 3 + 1.
  Lines full = {"START 5", "BOARD"};
  for (int cell = 0; cell < 25; ++cell)
    full.push_back(std::to_string(cell % 5) + "," + std::to_string(cell / 5) + "," +
                   std::to_string(cell % 3 + 1));
  // The rule is checked both at START and when a move is asked for, as INFO rule may come before
  // or after START. A START that is refused also drops the game already running, which is why TURN
  // and RESTART then find no START.
  for (const Case& c : {
           Case{{}, "TURN 1,1", "ERROR no START yet"},
           Case{{}, "BEGIN", "ERROR no START yet"},
           Case{{}, "START 4", "ERROR unsupported size; sides from 5 to 64"},
           Case{{}, "RECTSTART 65,20", "ERROR unsupported size; sides from 5 to 64"},
           Case{{}, "START x", "ERROR expected START size"},
           Case{{}, "HELLO", "UNKNOWN unknown command HELLO"},
           Case{started, "TURN 15,0", "ERROR TURN outside the board"},
           Case{{"START 15", "TURN 3,3"}, "TURN 3,3", "ERROR TURN on an occupied cell"},
           Case{started, "TAKEBACK 2,2", "ERROR TAKEBACK of a cell without a mark"},
           Case{started, "DONE", "ERROR DONE without BOARD"},
           Case{started, "1,1,1", "ERROR x,y,field without BOARD"},
           Case{{"START 15", "BOARD"}, "1,1,4", "ERROR BOARD field must be 1, 2 or 3"},
           Case{{"START 15", "BOARD"}, "15,1,1", "ERROR BOARD cell outside the board"},
           Case{{"START 15", "BOARD"}, "TURN 1,1", "ERROR expected x,y,field or DONE after BOARD"},
           Case{{"INFO rule 4"},
                "START 15",
                "ERROR rule 4 not played: renju and caro are not; free (0), exact five (1) and "
                "points (1024) are"},
           Case{{"START 15", "INFO rule 9"},
                "BEGIN",
                "ERROR rule 9 not played: renju and caro are not; free (0), exact five (1) and "
                "points (1024) are"},
           Case{{"START 15", "START 4"}, "TURN 1,1", "ERROR no START yet"},
           Case{{"START 15", "INFO rule 4", "START 15"}, "RESTART", "ERROR no START yet"},
           Case{full, "DONE", "ERROR no empty cell left"},
       }) {
    SCOPED_TRACE(c.Line);
    // A new session for each case keeps the state of one case out of the next.
    Session session;
    Feed(session, c.Before);
    EXPECT_EQ(session.Respond(c.Line), Lines{c.Answer});
    // An error must not end the session: the manager may still send further lines.
    EXPECT_FALSE(session.Ended());
  }
}

TEST(BrainSession, InfoSetsTheRuleThePointsAndTheMoveBudget) {
  struct Case {
    Lines Info;
    opponent::Goal Goal;
    int Budget;
  };
  // A turn limit of 1000 ms gives 900, as a tenth is kept back. In the rule 2 case 99999999999 is
  // first clamped to 2147483647, and taking off its tenth, 214748364, leaves 1932735283. Rule 1025
  // is 1024 + 1, and the point rule wins over the exact five.
  for (const Case& c : {
           Case{{}, opponent::Goal::FirstFive, brain::DefaultBudgetMs},
           Case{{"INFO rule 1", "INFO timeout_turn 1000"}, opponent::Goal::ExactFive, 900},
           Case{{"INFO rule 1024", "INFO timeout_turn 0"}, opponent::Goal::Points, 20},
           // 396 own moves may still come on the empty 33 x 24 board: each keeps its overhead back.
           Case{{"INFO rule 1025", "INFO time_left 5000"}, opponent::Goal::Points, 106},
           Case{{"INFO rule 2", "INFO timeout_turn 99999999999"},
                opponent::Goal::FirstFive,
                1932735283},
           // What managers send for a match without a limit leaves the turn's limit alone.
           Case{{"INFO timeout_turn 1000", "INFO timeout_match 0", "INFO time_left 2147483647",
                 "INFO max_memory 1073741824"},
                opponent::Goal::FirstFive,
                900},
       }) {
    SCOPED_TRACE(c.Info.empty() ? "none" : c.Info.back());
    Session session;
    // No START has been sent, so INFO has to work, silently, before there is a game.
    EXPECT_EQ(Feed(session, c.Info), Lines{});
    EXPECT_EQ(session.GameRules().Goal, c.Goal);
    EXPECT_EQ(session.MoveBudgetMs(), c.Budget);
  }
  // The score is given as own points first, then the other side's.
  Session session;
  Feed(session, {"INFO kivirivi_points 5", "INFO kivirivi_score 2,3", "INFO evaluate 1,1"});
  EXPECT_EQ(session.GameRules().PointLimit, 5);
  EXPECT_EQ(session.GameRules().OwnPoints, 2);
  EXPECT_EQ(session.GameRules().OtherPoints, 3);
}

// A brain never answers INFO: a manager waiting for a move would take the answer for one.
TEST(BrainSession, InfoIsNeverAnsweredAndAValueItCannotReadChangesNothing) {
  Session session;
  // Sets values that differ from the defaults where they are checked below, so that a bad line
  // falling back to a default would show.
  Feed(session, {"RECTSTART 33,24", "INFO timeout_turn 1000", "INFO rule 1024",
                 "INFO kivirivi_points 5", "INFO kivirivi_score 2,3"});
  // All the lines go to the same session, so a change made by one of them would also show after
  // those that follow.
  for (const char* line :
       {"INFO", "INFO timeout_turn", "INFO timeout_turn soon", "INFO time_left 12a",
        "INFO rule fast", "INFO rule --1", "INFO kivirivi_score 3", "INFO kivirivi_score x,1",
        "INFO kivirivi_points 5.5", "INFO folder /tmp/x y", "INFO frobnicate 7",
        "INFO timeout_turn +", "info TIMEOUT_TURN 1e3"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(session.Respond(line), Lines{});
    EXPECT_EQ(session.MoveBudgetMs(), 900);
    EXPECT_EQ(session.GameRules().Goal, opponent::Goal::Points);
    EXPECT_EQ(session.GameRules().PointLimit, 5);
    EXPECT_EQ(session.GameRules().OwnPoints, 2);
  }
  // Out-of-range values are clamped to what they can mean.
  Feed(session, {"INFO kivirivi_score 99999999999,-7", "INFO kivirivi_points -3",
                 "INFO kivirivi_strength 9", "INFO max_memory 1073741824"});
  // 99999999999 stops at MaxPoints, while -7 and -3 are raised to 0.
  EXPECT_EQ(session.GameRules().OwnPoints, brain::MaxPoints);
  EXPECT_EQ(session.GameRules().OtherPoints, 0);
  EXPECT_EQ(session.GameRules().PointLimit, 0);
  EXPECT_EQ(session.TableBytes(), 1073741824 - (16 << 20));
  // Any score still gives a move.
  const Lines answer = Feed(session, {"BOARD", "10,10,2", "11,10,2", "12,10,2", "13,10,2", "DONE"});
  ASSERT_EQ(answer.size(), 1u);
  int x = 0, y = 0;
  EXPECT_TRUE(MoveOf(answer[0], x, y)) << answer[0];
}

// The score of a game belongs to that game: the next one starts from nothing.
TEST(BrainSession, StartAndRestartBeginTheScoreAtNothing) {
  // The command under test is sent last, after the score is set, so only that command can have
  // cleared it.
  for (const char* again : {"RESTART", "RECTSTART 33,24", "START 20"}) {
    SCOPED_TRACE(again);
    Session session;
    Feed(session, {"RECTSTART 33,24", "INFO rule 1024", "INFO kivirivi_score 2,3", again});
    EXPECT_EQ(session.GameRules().OwnPoints, 0);
    EXPECT_EQ(session.GameRules().OtherPoints, 0);
    EXPECT_EQ(session.GameRules().Goal, opponent::Goal::Points);  // the rule stays
  }
}

// The opponent has two fours; whichever the brain blocks, the other closes on TURN.
TEST(BrainSession, InThePointRuleAFiveOnTurnScoresAndTurnsSpent) {
  Session session;
  // Both fours cover columns 10 to 13 and have a spent cell at column 9, so column 14 is the only
  // cell that completes either. The brain's move on DONE can close just one of them.
  const Lines setup = {"RECTSTART 33,24",
                       "INFO rule 1024",
                       "INFO kivirivi_points 5",
                       "BOARD",
                       "10,4,2",
                       "11,4,2",
                       "12,4,2",
                       "13,4,2",
                       "10,8,2",
                       "11,8,2",
                       "12,8,2",
                       "13,8,2",
                       "9,4,3",
                       "9,8,3",
                       "20,20,1",
                       "21,20,1",
                       "DONE"};
  Feed(session, setup);
  // Picks the row the brain left open. If it blocked row 4, the five is made in row 8.
  const int row = session.Position().At(14, 4) == Cell::Empty ? 4 : 8;
  ASSERT_EQ(session.Position().At(14, row), Cell::Empty);
  const Lines answer = session.Respond("TURN 14," + std::to_string(row));
  ASSERT_EQ(answer.size(), 1u);
  EXPECT_EQ(session.GameRules().OtherPoints, 1);
  EXPECT_EQ(session.GameRules().OwnPoints, 0);
  // All five cells turn spent, the one just played included, so none can count towards a later
  // five.
  for (int x = 10; x <= 14; ++x) EXPECT_EQ(session.Position().At(x, row), Cell::Spent) << x;
  // A new BOARD replaces the position, spent cells with it.
  Feed(session, {"BOARD", "5,5,1", "DONE"});
  EXPECT_EQ(session.Position().At(10, row), Cell::Empty);
}

TEST(BrainSession, TheSameLinesGetTheSameAnswers) {
  // Strength 2 is bounded by its work alone; strength 3 deepens until the move's time is up, so
  // a slow sanitizer build may stop it at another round (its replay by nodes is the engine's
  // own test).
  const Lines game = {"START 20",
                      "INFO timeout_turn 60000",
                      "INFO kivirivi_strength 2",
                      "BEGIN",
                      "TURN 3,3",
                      "TURN 4,4",
                      "TURN 5,5",
                      "TURN 6,7"};
  // Two separate sessions, so equal answers cannot come from shared state. An error for a cell the
  // brain had already taken would count as an answer too, and must be the same in both.
  Session first, second;
  EXPECT_EQ(Feed(first, game), Feed(second, game));
}

TEST(BrainSession, EndAnswersNothingAndEndsAboutNamesTheBrain) {
  Session session;
  const Lines about = session.Respond("ABOUT");
  ASSERT_EQ(about.size(), 1u);
  // With 0 as its start position rfind can match only at the beginning, so this tests the prefix
  // without searching the rest.
  EXPECT_EQ(about[0].rfind("name=\"kivirivi\"", 0), 0u);
  EXPECT_EQ(session.Respond("END"), Lines{});
  EXPECT_TRUE(session.Ended());
}

// Whatever scores reach the engine, its arithmetic stays in range (the sanitizer builds check
// it): the brain clamps what INFO gives, and the engine takes any score without the brain too.
TEST(BrainSession, TheEngineTakesAnyScoreInThePointRule) {
  opponent::Board board(15, 15);
  board.Set(7, 7, Cell::Nought);
  board.Set(8, 7, Cell::Nought);
  board.Set(7, 8, Cell::Cross);
  // The two ends of the int range lie further apart than an int can hold, so a plain difference of
  // the scores would overflow.
  for (const auto& [own, other] : {std::pair{2147483647, -2147483647 - 1},
                                   std::pair{-2147483647 - 1, 2147483647}, std::pair{0, 0}}) {
    opponent::Rules rules;
    rules.Goal = opponent::Goal::Points;
    rules.OwnPoints = own;
    rules.OtherPoints = other;
    for (int strength : {2, 3}) {
      opponent::Settings settings;
      settings.Strength = strength;
      const auto move = opponent::ChooseMove(board, Cell::Cross, rules, settings);
      // The move is read through the optional below, so the test must stop here when there is
      // none.
      ASSERT_TRUE(move.has_value());
      // The cell is still empty after the call: ChooseMove only names a move, and placing it is
      // left to the caller.
      EXPECT_EQ(board.At(move->X, move->Y), Cell::Empty);
    }
  }
}

}  // namespace
