#include "opponent/strength.h"

#include <algorithm>

namespace opponent {

const Profile& ProfileFor(int strength) {
  static const Profile profiles[] = {
      {0, 0, 0, false, 0, 0, 10, 500, 0, 0, 0, 0, 1000, 1, 1},
      {6, 0, 2, true, 2, 6, 8, 120, 4000, 1000, 8000, 4000, 20000, 1, 1},
      {16, 5, 5, true, 6, 10, 12, 0, 20000, 8000, 40000, 75000, 250000, 4, 6},
  };
  const int i = strength <= 1 ? 0 : strength >= 3 ? 2 : 1;
  return profiles[i];
}

Profile Deepened(const Profile& base, int round) {
  Profile p = base;
  if (round <= 0) return p;
  // Each round may take about three times the work of the one before.
  int64_t scale = 1;
  for (int r = 0; r < round; ++r) scale *= 3;
  p.VcfDepth = std::min(base.VcfDepth + 4 * round, 40);
  p.VctDepth = std::min(base.VctDepth + round, 12);
  p.GuardDepth = std::min(base.GuardDepth + round, 12);
  p.TreeDepth = base.TreeDepth + (round + 1) / 2 * 2;
  p.RootWidth = base.RootWidth + 2 * round;
  p.ThreatNodes = base.ThreatNodes * scale;
  p.CheckNodes = base.CheckNodes * scale;
  p.SafetyNodes = base.SafetyNodes * scale;
  p.TreeNodes = base.TreeNodes * scale;
  return p;
}

}  // namespace opponent
