// Forced wins: a side plays only fours (VCF) or fours and open threes (VCT), the other side
// answers every threat in every way that could stop it, including fours of its own.
#pragma once

#include <optional>

#include "opponent/position.h"
#include "opponent/work_limit.h"

namespace opponent {

struct ThreatBounds {
  int depth;       // the attacker's moves at most
  bool threes;     // open threes allowed (VCT), or fours only (VCF)
};

// The first move of a forced win for `attacker`, who is to move; nothing when none is found
// within the bounds. The position is left as it was.
std::optional<int> FindForcedWin(Position& position, Side attacker, const ThreatBounds& bounds,
                                 WorkLimit& limit);

}  // namespace opponent
