#include <cmath>

#include "tools/makedata/backgrounds.h"

namespace makedata {

namespace {

constexpr int PlankHeight = 20;
constexpr uint32_t Seed = 977;
constexpr double Pi = 3.14159265358979;

double PlankUnit(int plank, int salt) {
  uint32_t h =
      static_cast<uint32_t>(plank) * 2654435761u + static_cast<uint32_t>(salt) * 40503u + Seed;
  h ^= h >> 13;
  h *= 1274126177u;
  return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

// Where the plank's butt joint lies; neighbouring planks are staggered.
int JointX(int plank) {
  return 30 + static_cast<int>(PlankUnit(plank, 1) * 120) + (plank & 1) * 130;
}

double GrainLevel(int x, int y, int plank) {
  const int v = y - plank * PlankHeight;
  const int joint = JointX(plank);
  // The two boards of a plank row are different boards: their grain starts anew at the joint.
  const int board = x < joint ? 0 : 1;
  const double tone = (PlankUnit(plank * 2 + board, 2) - 0.5) * 0.12;
  const double wave = FractalNoise(x / 45.0, plank * 5.0 + board * 2.5, 3, Seed) * 9;
  const double rings = std::sin((v + wave) * 2 * Pi / (5.5 + PlankUnit(plank, 3) * 3));
  const double streak = FractalNoise(x / 25.0, y / 1.6, 2, Seed + 5) - 0.5;
  return 0.54 + tone + rings * 0.05 + streak * 0.14;
}

}  // namespace

Picture DrawWoodPicture() {
  Picture picture;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      const int plank = y / PlankHeight;
      const int v = y % PlankHeight;
      const int joint = JointX(plank);
      double level = GrainLevel(x, y, plank);
      if (v == 0) level = 0.22;                 // gap between planks
      if (v == 1) level += 0.08;                // the lit upper edge
      if (v == PlankHeight - 1) level -= 0.08;  // the shaded lower edge
      if (x == joint) level = 0.25;
      if (x == joint + 1 && v != 0) level += 0.07;
      // Two nails beside the joint.
      const bool nail = (x == joint - 3 || x == joint + 4) && (v == 5 || v == PlankHeight - 6);
      if (nail) level = 0.3;
      picture.At(x, y) = DitherOnRamp(WoodBrown, level, x, y);
    }
  return picture;
}

}  // namespace makedata
