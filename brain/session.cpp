#include "brain/session.h"

#include <algorithm>
#include <cstdint>

#include "brain/point_scoring.h"

namespace brain {

namespace {

using opponent::Cell;
using Answers = std::vector<std::string>;

// Protocol rule bits; PointRule is this game's own extension.
constexpr int ExactFiveBit = 1;
constexpr int RenjuBit = 4;
constexpr int CaroBit = 8;
constexpr int PointRuleBit = 1024;
// timeout_turn 0 asks for a move as fast as possible.
constexpr int FastestBudgetMs = 20;
// Kept back from the manager's limits for reading, writing and the process itself.
constexpr int SafetyPercent = 80;
constexpr int TimeLeftShare = 10;

Answers Error(const std::string& reason) { return {"ERROR " + reason}; }

std::string MoveText(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

bool ReadNumber(const std::string& text, int& number) { return ReadNumbers(text, &number, 1); }

}  // namespace

Answers Session::Respond(std::string_view line) {
  const Command c = ReadCommand(line);
  if (c.verb == Verb::Empty) return {};
  if (c.verb == Verb::End) {
    ended_ = true;
    return {};
  }
  if (readingBoard_) {
    if (c.verb == Verb::Position) return BoardLine(c);
    if (c.verb == Verb::Done) {
      readingBoard_ = false;
      return Play();
    }
    if (c.verb == Verb::Malformed) return Error(c.reason);
    return Error("expected x,y,field or DONE after BOARD");
  }
  switch (c.verb) {
    case Verb::Start:
      return Start(c.x, c.x);
    case Verb::RectStart:
      return Start(c.x, c.y);
    case Verb::Info:
      return Info(c.key, c.value);
    case Verb::About:
      return {"name=\"kivirivi-brain\", version=\"1.0\", author=\"Kivirivi port\", country=\"FI\""};
    case Verb::Malformed:
      return Error(c.reason);
    case Verb::Unknown:
      return {"UNKNOWN " + c.reason};
    default:
      break;
  }
  if (!started_) return Error("no START yet");
  switch (c.verb) {
    case Verb::Restart:
      return Start(board_.columns, board_.rows);
    case Verb::Begin:
      return Play();
    case Verb::Turn:
      return Turn(c.x, c.y);
    case Verb::Takeback:
      return Takeback(c.x, c.y);
    case Verb::Board:
      board_ = opponent::Board(board_.columns, board_.rows);
      readingBoard_ = true;
      return {};
    case Verb::Done:
      return Error("DONE without BOARD");
    case Verb::Position:
      return Error("x,y,field without BOARD");
    default:
      return Error("unexpected command");
  }
}

int Session::MoveBudgetMs() const {
  int budget = DefaultBudgetMs;
  if (timeoutTurnMs_ == 0) budget = FastestBudgetMs;
  if (timeoutTurnMs_ > 0)
    budget = static_cast<int>(static_cast<int64_t>(timeoutTurnMs_) * SafetyPercent / 100);
  if (timeLeftMs_ >= 0) budget = std::min(budget, timeLeftMs_ / TimeLeftShare);
  return std::max(budget, 1);
}

Answers Session::Start(int columns, int rows) {
  if (columns < MinBoardSide || rows < MinBoardSide || columns > MaxBoardSide ||
      rows > MaxBoardSide)
    return Error("unsupported size; sides from 5 to 64");
  board_ = opponent::Board(columns, rows);
  rules_.ownPoints = rules_.otherPoints = 0;
  started_ = true;
  return {"OK"};
}

Answers Session::Turn(int x, int y) {
  if (!board_.Inside(x, y)) return Error("TURN outside the board");
  if (board_.At(x, y) != Cell::Empty) return Error("TURN on an occupied cell");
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
  if (!board_.Inside(c.x, c.y)) return Error("BOARD cell outside the board");
  constexpr Cell Fields[4] = {Cell::Empty, Cell::Cross, Cell::Nought, Cell::Spent};
  if (c.field < 1 || c.field > 3) return Error("BOARD field must be 1, 2 or 3");
  board_.Set(c.x, c.y, Fields[c.field]);
  return {};
}

Answers Session::Info(const std::string& key, const std::string& value) {
  int number = 0;
  if (key == "kivirivi_score") {
    int points[2] = {};
    if (!ReadNumbers(value, points, 2)) return Error("expected INFO kivirivi_score own,other");
    rules_.ownPoints = points[0];
    rules_.otherPoints = points[1];
    return {};
  }
  const bool known = key == "timeout_turn" || key == "timeout_match" || key == "time_left" ||
                     key == "max_memory" || key == "rule" || key == "kivirivi_points" ||
                     key == "kivirivi_strength" || key == "game_type";
  if (!known) return {};  // the protocol lets a brain ignore what it does not use
  if (!ReadNumber(value, number)) return Error("INFO " + key + " needs a number");
  if (key == "timeout_turn") timeoutTurnMs_ = number;
  if (key == "time_left") timeLeftMs_ = number;
  if (key == "kivirivi_points") rules_.pointLimit = number;
  if (key == "kivirivi_strength") {
    if (number < 1 || number > 3) return Error("kivirivi_strength is 1, 2 or 3");
    strength_ = number;
  }
  if (key == "rule") {
    if (number & (RenjuBit | CaroBit)) return Error("only free and exact-five rules, and 1024");
    rules_.goal = number & PointRuleBit  ? opponent::Goal::Points
                  : number & ExactFiveBit ? opponent::Goal::ExactFive
                                          : opponent::Goal::FirstFive;
  }
  return {};
}

Answers Session::Play() {
  opponent::Settings settings;
  settings.strength = strength_;
  settings.timeBudgetMs = MoveBudgetMs();
  // The position decides the seed, so a replayed game gets the same answers.
  settings.seed = static_cast<uint64_t>(std::count(board_.cells.begin(), board_.cells.end(),
                                                   Cell::Empty));
  const auto move = opponent::ChooseMove(board_, Cell::Cross, rules_, settings);
  if (!move || !board_.Inside(move->x, move->y) || board_.At(move->x, move->y) != Cell::Empty)
    return Error("no empty cell left");
  Place(move->x, move->y, Cell::Cross);
  return {MoveText(move->x, move->y)};
}

// In the point rule a five scores and is spent at once, as in the game.
void Session::Place(int x, int y, Cell mark) {
  board_.Set(x, y, mark);
  if (rules_.goal != opponent::Goal::Points) return;
  const int fives = ScoreFives(board_, mark);
  (mark == Cell::Cross ? rules_.ownPoints : rules_.otherPoints) += fives;
}

}  // namespace brain
