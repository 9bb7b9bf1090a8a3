#include <algorithm>
#include <cmath>

#include "tools/makedata/backgrounds.h"

namespace makedata {

namespace {

constexpr int CellWidth = 22;
constexpr int CellHeight = 17;
constexpr double MortarWidth = 1.6;
constexpr uint32_t Seed = 1701;

uint32_t Hash(int a, int b, uint32_t salt) {
  uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u ^
               salt * 83492791u;
  h ^= h >> 15;
  h *= 2654435761u;
  return h ^ (h >> 13);
}

double Unit(uint32_t h) { return (h & 0xFFFF) / 65535.0; }

struct Stone {
  double CentreX, CentreY;
  int CellX, CellY;
};

Stone FeaturePoint(int cx, int cy) {
  // Every other row shifted by half a cell, so the stones lie like a laid pavement.
  const double shift = (cy & 1) ? CellWidth / 2.0 : 0.0;
  return {cx * CellWidth + shift + (Unit(Hash(cx, cy, 1)) - 0.5) * CellWidth * 0.5,
          cy * CellHeight + (Unit(Hash(cx, cy, 2)) - 0.5) * CellHeight * 0.5, cx, cy};
}

// The nearest stone and how far the pixel lies inside it (distance to its border).
Stone NearestStone(double x, double y, double& depth, double& dx, double& dy) {
  const int cx = static_cast<int>(std::floor(x / CellWidth));
  const int cy = static_cast<int>(std::floor(y / CellHeight));
  double best = 1e9, second = 1e9;
  Stone nearest{};
  for (int j = -2; j <= 2; ++j)
    for (int i = -2; i <= 2; ++i) {
      const Stone s = FeaturePoint(cx + i, cy + j);
      const double d = std::hypot(x - s.CentreX, (y - s.CentreY) * 1.2);
      if (d < best) {
        second = best;
        best = d;
        nearest = s;
      } else if (d < second) {
        second = d;
      }
    }
  depth = (second - best) / 2;
  dx = x - nearest.CentreX;
  dy = y - nearest.CentreY;
  return nearest;
}

}  // namespace

Picture DrawStonePicture() {
  Picture picture;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      double depth, dx, dy;
      const Stone stone = NearestStone(x, y, depth, dx, dy);
      const double grain = FractalNoise(x / 6.0, y / 6.0, 3, Seed) - 0.5;
      if (depth < MortarWidth) {
        picture.At(x, y) = DitherOnRamp(StoneGrey, 0.26 + grain * 0.12, x, y);
        continue;
      }
      const uint32_t h = Hash(stone.CellX, stone.CellY, 3);
      const double r = std::hypot(dx, dy) + 1e-6;
      const double rim = std::min(1.0, (depth - MortarWidth) / 5.0);
      // Lit from the top left: the upper-left side of each stone is brighter near its rim.
      const double facing = -(dx + dy) / (r * std::sqrt(2.0));
      double level = 0.46 + (Unit(h) - 0.5) * 0.14 + facing * (1 - rim) * 0.12 - (1 - rim) * 0.05 +
                     grain * 0.16;
      const double kind = Unit(Hash(stone.CellX, stone.CellY, 4));
      Ramp ramp = StoneGrey;
      if (kind > 0.9) {
        ramp = Moss;
        level += 0.1;
      } else if (kind > 0.6) {
        ramp = Sand;
      }
      picture.At(x, y) = DitherOnRamp(ramp, level, x, y);
    }
  return picture;
}

}  // namespace makedata
