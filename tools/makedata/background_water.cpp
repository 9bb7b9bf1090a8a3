#include <cmath>

#include "tools/makedata/backgrounds.h"

namespace makedata {

namespace {

constexpr uint32_t Seed = 4242;
constexpr double Pi = 3.14159265358979;

// Ridged noise: bright thin lines where the noise crosses its middle, like light focused
// by a rippling surface onto a shallow bottom.
double Caustic(double x, double y, uint32_t seed) {
  const double n = FractalNoise(x, y, 2, seed);
  const double ridge = 1 - std::fabs(2 * n - 1);
  return std::pow(ridge, 6);
}

}  // namespace

Picture DrawWaterPicture() {
  Picture picture;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      const double warp = FractalNoise(x / 50.0, y / 30.0, 3, Seed) * 4;
      const double light = Caustic(x / 34.0 + warp * 0.4, y / 22.0 + warp * 0.2, Seed + 7) * 0.6 +
                           Caustic(x / 21.0 - warp * 0.3, y / 15.0 + 3, Seed + 11) * 0.4;
      const double swell = std::sin((x * 0.05 + y * 0.11 + warp) * Pi / 2) * 0.04;
      const double depth = 0.08 * (1 - y / double(ScreenHeight));  // shallower at the top
      const double level = 0.33 + depth + swell + light * 0.22;
      picture.At(x, y) = DitherOnRamp(WaterBlue, level, x, y);
    }
  return picture;
}

}  // namespace makedata
