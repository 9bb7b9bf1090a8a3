// The point rule (rules::ScoreFives) on the brain's own board: every line of five live marks of one
// side scores and turns Spent, found in the game's own order, so that the brain keeps the same
// position as the game when it is sent only the moves.
#pragma once

#include "opponent/opponent.h"

namespace brain {

// The fives of `mark` now on the board, each made Spent; returns how many.
int ScoreFives(opponent::Board& board, opponent::Cell mark);

}  // namespace brain
