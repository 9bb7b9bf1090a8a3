// What each strength may search. Strength 1 looks one move ahead with much noise, 2 a little
// deeper with less, 3 searches forced wins and defends against them.
#pragma once

#include <cstdint>

namespace opponent {

struct Profile {
  int vcfDepth;         // own fours in a row, 0 for no search of forced wins
  int vctDepth;         // own threats (fours and threes), 0 for none
  bool defends;         // looks for the other side's forced wins and stops them
  int treeDepth;        // plies of alpha-beta, 0 to rank by move value alone
  int treeWidth;        // moves tried below the root
  int rootWidth;        // moves tried at the root
  int noise;            // the most a move's value is moved at random
  int64_t threatNodes;  // work of one forced-win search
  int64_t checkNodes;   // work of one check that a move leaves the other side no forced win
  int64_t safetyNodes;  // work of all those checks together
  int64_t treeNodes;    // work of the alpha-beta
};

const Profile& ProfileFor(int strength);

}  // namespace opponent
