// Forced wins: a side plays only fours (VCF) or fours and open threes (VCT), the other side
// answers every threat in every way that could stop it, including fours of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "opponent/position.h"
#include "opponent/work_limit.h"

namespace opponent {

struct ThreatBounds {
  int Depth;    // fours at most (VCF), or threes at most, with up to 16 fours (VCT)
  bool Threes;  // open threes allowed (VCT), or fours only (VCF)
  // Against a three the defence may also answer with fours of its own. Leaving them out finds
  // more wins than there are: right for a warning of the other side's threats, not for an attack.
  bool CounterFours = true;
};

// Positions already searched, by hash: a win holds with more moves left, a failure with fewer.
// One memo serves every search of a move, whoever attacks and by whichever rules.
class ThreatMemo {
 public:
  ThreatMemo() : entries_(Size) {}
  bool Known(uint64_t key, int threes, int fours, bool& wins) const;
  void Keep(uint64_t key, int threes, int fours, bool wins);

 private:
  static constexpr size_t Size = 1 << 15;
  struct Entry {
    uint64_t Key = 0;
    int8_t Threes = 0, Fours = 0;
    bool Wins = false;
  };
  std::vector<Entry> entries_;
};

// The first move of a forced win for `attacker`, who is to move; nothing when none is found
// within the bounds. The position is left as it was.
std::optional<int> FindForcedWin(Position& position, Side attacker, const ThreatBounds& bounds,
                                 ThreatMemo& memo, WorkLimit& limit);

}  // namespace opponent
