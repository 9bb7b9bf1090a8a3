// What each strength may search. Strength 1 looks one move ahead with much noise, 2 a little
// deeper with less, 3 searches forced wins and defends against them, deeper each round while
// its budget lasts.
#pragma once

#include <cstdint>

namespace opponent {

struct Profile {
  int VcfDepth;         // own fours in a row, 0 for no search of forced wins
  int VctDepth;         // own threats (fours and threes), 0 for none
  int GuardDepth;       // the other side's threats looked for, likewise
  bool Defends;         // looks for the other side's forced wins and stops them
  int TreeDepth;        // plies of alpha-beta, 0 to rank by move value alone
  int TreeWidth;        // moves tried below the root
  int RootWidth;        // moves tried at the root
  int Noise;            // the most a move's value is moved at random
  int64_t ThreatNodes;  // work of one forced-win search
  int64_t CheckNodes;   // work of one check that a move leaves the other side no forced win
  int64_t SafetyNodes;  // work of all those checks together
  int64_t TreeNodes;    // work of the alpha-beta
  int64_t MoveNodes;    // work of the whole move when no other budget is given
  int Rounds;           // rounds of deepening at most, 1 for none
  int TurnRounds;       // the same when the deadline of a turn's limit alone bounds the move
};

const Profile& ProfileFor(int strength);

// The profile of round `round` (0 is the strength's own): deeper threats and tree, wider
// moves, and more work for each part.
Profile Deepened(const Profile& base, int round);

}  // namespace opponent
