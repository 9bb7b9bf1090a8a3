/*
 * Keeps a game's state and applies moves to it, judging fives, points and the end of the game.
 * Place does not test its move, so callers must ask Legal first. RulesFor restates the score from
 * the view of the side to move, so it has to be called again after each Place.
 */
#include "tools/arena/referee.h"

namespace arena {

namespace {

// Four directions are enough, since each line is followed both ways from the cell.
constexpr int Steps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

int Index(Cell side) { return side == Cell::Cross ? 0 : 1; }

bool Full(const Board& b) {
  for (Cell c : b.Cells) {
    if (c == Cell::Empty) return false;
  }
  return true;
}

}  // namespace

Game NewGame(int columns, int rows, Goal goal, int pointLimit) {
  Game g;
  g.Board = Board(columns, rows);
  g.Goal = goal;
  g.PointLimit = pointLimit;
  return g;
}

bool Legal(const Game& game, const Move& m) {
  return game.Board.Inside(m.X, m.Y) && game.Board.At(m.X, m.Y) == Cell::Empty;
}

opponent::Rules RulesFor(const Game& game) {
  opponent::Rules r;
  r.Goal = game.Goal;
  r.PointLimit = game.PointLimit;
  r.OwnPoints = game.Points[Index(game.ToMove)];
  r.OtherPoints = game.Points[1 - Index(game.ToMove)];
  return r;
}

void Place(Game& game, const Move& m) {
  Board& b = game.Board;
  const Cell side = game.ToMove;
  b.Set(m.X, m.Y, side);
  for (const auto& s : Steps) {
    int back = 0, ahead = 0;
    while (b.Inside(m.X - (back + 1) * s[0], m.Y - (back + 1) * s[1]) &&
           b.At(m.X - (back + 1) * s[0], m.Y - (back + 1) * s[1]) == side) {
      ++back;
    }
    while (b.Inside(m.X + (ahead + 1) * s[0], m.Y + (ahead + 1) * s[1]) &&
           b.At(m.X + (ahead + 1) * s[0], m.Y + (ahead + 1) * s[1]) == side) {
      ++ahead;
    }
    const int run = back + ahead + 1;
    // A run of 6 wins under FirstFive and scores under Points, but counts for nothing under
    // ExactFive.
    if (run < 5 || (game.Goal == Goal::ExactFive && run != 5)) continue;
    if (game.Goal != Goal::Points) {
      game.Over = true;
      game.Winner = side;
      return;
    }
    // The game's scan finds the five nearest the start of the line: the upper end of an
    // up-right diagonal, the left or top end of the others.
    const int from = s[1] == -1 ? ahead - 4 : -back;
    for (int k = 0; k < 5; ++k)
      b.Set(m.X + (from + k) * s[0], m.Y + (from + k) * s[1], Cell::Spent);
    // The count is at least 1 after the increment, so a limit of 0 is never met and play goes on
    // until the board is full.
    if (++game.Points[Index(side)] == game.PointLimit) {
      game.Over = true;
      game.Winner = side;
      return;
    }
    break;  // one placement scores once
  }
  if (Full(b)) {
    game.Over = true;
    // Outside Points both scores stay 0, so a full board is a draw.
    const int diff = game.Points[0] - game.Points[1];
    game.Winner = diff > 0 ? Cell::Cross : diff < 0 ? Cell::Nought : Cell::Empty;
  }
  game.ToMove = side == Cell::Cross ? Cell::Nought : Cell::Cross;
}

}  // namespace arena
