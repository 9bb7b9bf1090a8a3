#include "tools/arena/referee.h"

namespace arena {

namespace {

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
  g.board = Board(columns, rows);
  g.goal = goal;
  g.pointLimit = pointLimit;
  return g;
}

bool Legal(const Game& game, const Move& m) {
  return game.board.Inside(m.X, m.Y) && game.board.At(m.X, m.Y) == Cell::Empty;
}

opponent::Rules RulesFor(const Game& game) {
  opponent::Rules r;
  r.Goal = game.goal;
  r.PointLimit = game.pointLimit;
  r.OwnPoints = game.points[Index(game.toMove)];
  r.OtherPoints = game.points[1 - Index(game.toMove)];
  return r;
}

void Place(Game& game, const Move& m) {
  Board& b = game.board;
  const Cell side = game.toMove;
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
    if (run < 5 || (game.goal == Goal::ExactFive && run != 5)) continue;
    if (game.goal != Goal::Points) {
      game.over = true;
      game.winner = side;
      return;
    }
    // The game's scan finds the five nearest the start of the line: the upper end of an
    // up-right diagonal, the left or top end of the others.
    const int from = s[1] == -1 ? ahead - 4 : -back;
    for (int k = 0; k < 5; ++k)
      b.Set(m.X + (from + k) * s[0], m.Y + (from + k) * s[1], Cell::Spent);
    if (++game.points[Index(side)] == game.pointLimit) {
      game.over = true;
      game.winner = side;
      return;
    }
    break;  // one placement scores once
  }
  if (Full(b)) {
    game.over = true;
    const int diff = game.points[0] - game.points[1];
    game.winner = diff > 0 ? Cell::Cross : diff < 0 ? Cell::Nought : Cell::Empty;
  }
  game.toMove = side == Cell::Cross ? Cell::Nought : Cell::Cross;
}

}  // namespace arena
