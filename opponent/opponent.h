// The computer player: chooses a move on a view of a five-in-a-row board. Pure game logic:
// no platform calls and no game globals, so the game, pbrain-kivirivi and the tools share it.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "rules/board.h"

namespace opponent {

enum class Cell : uint8_t { Empty, Cross, Nought, Spent };

// The play area of the game is 33 x 24; engine managers also use square boards.
constexpr int GameColumns = rules::PlayColumns;
constexpr int GameRows = rules::PlayRows;

struct Board {
  int Columns = GameColumns;
  int Rows = GameRows;
  std::vector<Cell> Cells = std::vector<Cell>(GameColumns * GameRows, Cell::Empty);  // row-major

  Board() = default;
  Board(int c, int r) : Columns(c), Rows(r), Cells(static_cast<size_t>(c * r), Cell::Empty) {}
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < Columns && y < Rows; }
  Cell At(int x, int y) const { return Cells[static_cast<size_t>(y * Columns + x)]; }
  void Set(int x, int y, Cell c) { Cells[static_cast<size_t>(y * Columns + x)] = c; }
};

// How a game is won.
enum class Goal : uint8_t {
  FirstFive,  // the first line of five or more wins (practice game; protocol rule 0)
  ExactFive,  // the first line of exactly five wins (protocol rule 1)
  Points,     // every five scores and turns Spent, play goes on (this game's point rule)
};

struct Rules {
  opponent::Goal Goal = opponent::Goal::FirstFive;
  int PointLimit = 0;  // Points: the points that win a game, 0 for no limit
  int OwnPoints = 0;   // Points: the score so far of the side to move and of the other side
  int OtherPoints = 0;
};

struct Move {
  int X, Y;  // 0-based, X the column
  bool operator==(const Move& o) const { return X == o.X && Y == o.Y; }
};

// What one move may spend. Without a deadline the search is bounded by work alone, so the same
// seed, position and settings give the same move (the game, tests); with one it uses the time
// up to it (tournament play).
struct SearchLimits {
  // Nodes the whole move may visit; 0 for the strength's own amount. Strength 3 searches
  // deeper and deeper until the nodes or the deadline run out.
  int64_t Nodes = 0;
  std::optional<std::chrono::steady_clock::time_point> Deadline;
  // The time up to the deadline is lost if the move does not use it (a limit of each turn
  // alone): a deeper round then starts even when it may not end in time.
  bool TurnTimeOnly = false;
  int64_t MemoryBytes = 0;  // for the search's tables; 0 for no limit
};

struct Settings {
  int Strength = 3;   // 1 (a beginner can win), 2, 3 (strong)
  uint64_t Seed = 0;  // the same seed, position and settings give the same move
  SearchLimits Limits;
};

// The move for `side` (Cross or Nought), or nothing when no cell is Empty.
std::optional<Move> ChooseMove(const Board& board, Cell side, const Rules& rules,
                               const Settings& settings);

// Builds the tables the search reads, so that a first move spends its time on the search.
void PrepareTables();

}  // namespace opponent
