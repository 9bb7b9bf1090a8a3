// Plays out a game by the rules: places marks, scores fives as the game does, and says when
// and how the game ends. Written apart from the engine, so that it checks the engine's view.
#pragma once

#include "opponent/opponent.h"

namespace arena {

using opponent::Board;
using opponent::Cell;
using opponent::Goal;
using opponent::Move;

struct Game {
  opponent::Board Board;
  opponent::Goal Goal = opponent::Goal::FirstFive;
  int PointLimit = 0;      // Points: 0 for none
  int Points[2] = {0, 0};  // Cross, Nought
  Cell ToMove = Cell::Cross;
  bool Over = false;
  Cell Winner = Cell::Empty;  // Empty: a draw (or no result yet)
};

Game NewGame(int columns, int rows, Goal goal, int pointLimit);
bool Legal(const Game& game, const Move& m);
// Places the mark of the side to move and hands the move over.
void Place(Game& game, const Move& m);
opponent::Rules RulesFor(const Game& game);

}  // namespace arena
