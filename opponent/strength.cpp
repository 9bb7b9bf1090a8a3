#include "opponent/strength.h"

namespace opponent {

const Profile& ProfileFor(int strength) {
  static const Profile profiles[] = {
      {0, 0, false, 0, 0, 10, 500, 0, 0, 0, 0},
      {6, 0, true, 2, 6, 8, 120, 2000, 500, 4000, 4000},
      {16, 5, true, 6, 8, 12, 0, 20000, 8000, 40000, 50000},
  };
  const int i = strength <= 1 ? 0 : strength >= 3 ? 2 : 1;
  return profiles[i];
}

}  // namespace opponent
