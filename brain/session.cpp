/*
 * Runs one game over the line protocol: Respond parses each line and changes the position, rules
 * or limits, or has the engine choose a move. A START must succeed before the board can be used;
 * after BOARD, lines are read as cells until DONE, which leads to Play just as BEGIN and TURN do.
 * Moves of both sides go through Place, which keeps the points in rules_ in step with the board. A
 * new START clears the position and points but keeps the other INFO settings.
 */
#include "brain/session.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>

#include "brain/point_scoring.h"

namespace brain {

namespace {

using opponent::Cell;
using Answers = std::vector<std::string>;

Answers Error(const std::string& reason) { return {"ERROR " + reason}; }

std::string MoveText(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// "own,other", each number clamped to what a game can score.
bool ReadScore(const std::string& text, int* points) {
  // Only the first comma splits, so a second one makes the other number unreadable. points is
  // written only once both numbers are read; "-3,900" becomes 0 and 819.
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  const auto own = ReadInfoNumber(std::string_view(text).substr(0, comma));
  const auto other = ReadInfoNumber(std::string_view(text).substr(comma + 1));
  if (!own || !other) return false;
  points[0] = std::clamp<int>(*own, 0, MaxPoints);
  points[1] = std::clamp<int>(*other, 0, MaxPoints);
  return true;
}

}  // namespace

Answers Session::Respond(std::string_view line) {
  const Command c = ReadCommand(line);
  if (c.Verb == Verb::Empty) return {};
  // END is handled before the board mode, so it also works in the middle of a BOARD list.
  if (c.Verb == Verb::End) {
    ended_ = true;
    return {};
  }
  // Until DONE, even START and INFO get an error here and change nothing. A bad line does not end
  // the list: the cells already set stay, and reading goes on.
  if (readingBoard_) {
    if (c.Verb == Verb::Position) return BoardLine(c);
    if (c.Verb == Verb::Done) {
      readingBoard_ = false;
      return Play();
    }
    if (c.Verb == Verb::Malformed) return Error(c.Reason);
    return Error("expected x,y,field or DONE after BOARD");
  }
  // These verbs need no board, so rules and limits may be sent before the first START.
  switch (c.Verb) {
    case Verb::Start: return Start(c.X, c.X);
    case Verb::RectStart: return Start(c.X, c.Y);
    case Verb::Info: Info(c.Key, c.Value); return {};
    case Verb::About:
      return {"name=\"kivirivi\", version=\"1.1\", author=\"Kivirivi port\", country=\"FI\""};
    case Verb::Malformed: return Error(c.Reason);
    case Verb::Unknown: return {"UNKNOWN " + c.Reason};
    default: break;
  }
  if (!started_) return Error("no START yet");
  switch (c.Verb) {
    // The sides are passed by value, so they survive Start emptying board_ before it builds the
    // new one.
    case Verb::Restart: return Start(board_.Columns, board_.Rows);
    case Verb::Begin: return Play();
    case Verb::Turn: return Turn(c.X, c.Y);
    case Verb::Takeback: return Takeback(c.X, c.Y);
    case Verb::Board:
      // The points are not reset with the cells. Since INFO is refused until DONE, a
      // kivirivi_score must come before BOARD to count for the move that DONE asks for.
      board_ = opponent::Board(board_.Columns, board_.Rows);
      readingBoard_ = true;
      return {};
    case Verb::Done: return Error("DONE without BOARD");
    case Verb::Position: return Error("x,y,field without BOARD");
    default: return Error("unexpected command");
  }
}

// A refused START leaves no game: every move command waits for a START that succeeds.
Answers Session::Start(int columns, int rows) {
  started_ = readingBoard_ = false;
  board_ = opponent::Board(0, 0);
  if (columns < MinBoardSide || rows < MinBoardSide || columns > MaxBoardSide ||
      rows > MaxBoardSide)
    return Error("unsupported size; sides from 5 to 64");
  if (const std::string refused = RefusedRule(); !refused.empty()) return Error(refused);
  opponent::PrepareTables();
  board_ = opponent::Board(columns, rows);
  rules_.OwnPoints = rules_.OtherPoints = 0;
  started_ = true;
  return {"OK"};
}

Answers Session::Turn(int x, int y) {
  if (!board_.Inside(x, y)) return Error("TURN outside the board");
  // A Spent cell is not Empty either, so it can never be played on again.
  if (board_.At(x, y) != Cell::Empty) return Error("TURN on an occupied cell");
  // Nought is the opponent's mark and Cross the brain's own, whichever side began.
  Place(x, y, Cell::Nought);
  return Play();
}

Answers Session::Takeback(int x, int y) {
  if (!board_.Inside(x, y) || (board_.At(x, y) != Cell::Cross && board_.At(x, y) != Cell::Nought))
    return Error("TAKEBACK of a cell without a mark");
  board_.Set(x, y, Cell::Empty);
  return {"OK"};
}

Answers Session::BoardLine(const Command& c) {
  if (!board_.Inside(c.X, c.Y)) return Error("BOARD cell outside the board");
  // Entry 0 only lets the field number serve as the index; the check below refuses 0.
  constexpr Cell Fields[4] = {Cell::Empty, Cell::Cross, Cell::Nought, Cell::Spent};
  if (c.Field < 1 || c.Field > 3) return Error("BOARD field must be 1, 2 or 3");
  // The cell is set directly, without Place, so a five in the list scores nothing; cells already
  // spent arrive as field 3.
  board_.Set(c.X, c.Y, Fields[c.Field]);
  return {};
}

void Session::Info(const std::string& key, const std::string& value) {
  // The score is two numbers, which the single-number reading below would reject, so it is handled
  // first.
  if (key == "kivirivi_score") {
    int points[2] = {};
    if (!ReadScore(value, points)) return;
    rules_.OwnPoints = points[0];
    rules_.OtherPoints = points[1];
    return;
  }
  const std::optional<int32_t> read = ReadInfoNumber(value);
  if (!read) return;
  const int number = *read;
  // Negative values become 0, which means something different in each limit: the fastest move for
  // TurnMs, no match limit for MatchMs, and a used-up clock for LeftMs.
  if (key == "timeout_turn") time_.TurnMs = std::max(number, 0);
  if (key == "timeout_match") time_.MatchMs = std::max(number, 0);
  if (key == "time_left") time_.LeftMs = std::max(number, 0);
  if (key == "max_memory") maxMemory_ = std::max(number, 0);
  if (key == "kivirivi_points") rules_.PointLimit = std::clamp(number, 0, MaxPoints);
  if (key == "kivirivi_strength") strength_ = std::clamp(number, 1, 3);
  if (key == "rule") {
    ruleBits_ = number;
    // The point bit wins over exact five: 1025 has both and plays for points. Refused bits do not
    // matter here, as RefusedRule looks at ruleBits_ itself.
    rules_.Goal = number & PointRuleBit   ? opponent::Goal::Points
                  : number & ExactFiveBit ? opponent::Goal::ExactFive
                                          : opponent::Goal::FirstFive;
  }
}

std::string Session::RefusedRule() const {
  if (!(ruleBits_ & (RenjuBit | CaroBit))) return {};
  return "rule " + std::to_string(ruleBits_) +
         " not played: renju and caro are not; free (0), exact five (1) and points (1024) are";
}

int Session::MoveBudgetMs() const {
  // A copy is filled in, so time_ holds only what INFO has set.
  TimeLimits limits = time_;
  const auto empty = std::count(board_.Cells.begin(), board_.Cells.end(), Cell::Empty);
  // The brain is to move, so it gets the odd cell: 225 empty cells leave it 113 moves.
  limits.MovesLeft = static_cast<int>((empty + 1) / 2);
  limits.OverrunMs = overrunMs_;
  return brain::MoveBudgetMs(limits);
}

Answers Session::Play() {
  // A rule sent after START is refused at the move, since INFO gets no answer.
  if (const std::string refused = RefusedRule(); !refused.empty()) return Error(refused);
  opponent::Settings settings;
  settings.Strength = strength_;
  // The clock starts before the budget is worked out, so that work counts against the deadline
  // too.
  const auto start = std::chrono::steady_clock::now();
  const int budgetMs = MoveBudgetMs();
  settings.Limits.Deadline = start + std::chrono::milliseconds(budgetMs);
  settings.Limits.TurnTimeOnly = !MatchLimited(time_);
  settings.Limits.MemoryBytes = TableBytes();
  // The position decides the seed, so a replayed game gets the same answers.
  settings.Seed =
      static_cast<uint64_t>(std::count(board_.Cells.begin(), board_.Cells.end(), Cell::Empty));
  const auto move = opponent::ChooseMove(board_, Cell::Cross, rules_, settings);
  // A spike of load fades over a few moves instead of starving the rest of the game.
  const auto tookMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - start)
                          .count();
  // After an overrun of 80 ms, moves on time bring it down to 60 and then 45, while a move 100 ms
  // late sets it to 100. An early move gives a negative difference, but the result never drops
  // below 0.
  overrunMs_ = static_cast<int>(std::max<int64_t>(tookMs - budgetMs, overrunMs_ * 3 / 4));
  if (!move || !board_.Inside(move->X, move->Y) || board_.At(move->X, move->Y) != Cell::Empty)
    return Error("no empty cell left");
  Place(move->X, move->Y, Cell::Cross);
  return {MoveText(move->X, move->Y)};
}

// In the point rule a five scores and is spent at once, as in the game.
void Session::Place(int x, int y, Cell mark) {
  // The mark must be on the board before ScoreFives looks for lines through it. That call may turn
  // the new mark Spent along with its five, and one move can complete several fives.
  board_.Set(x, y, mark);
  if (rules_.Goal != opponent::Goal::Points) return;
  const int fives = ScoreFives(board_, mark);
  (mark == Cell::Cross ? rules_.OwnPoints : rules_.OtherPoints) += fives;
}

}  // namespace brain
