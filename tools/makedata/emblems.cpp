#include "tools/makedata/emblems.h"

#include <algorithm>
#include <cmath>

namespace makedata {

namespace {

constexpr uint8_t OutlineColour = 1;
constexpr int ShadowOffset = 2;

// Inside the shape when the signed distance is at most 0; the outline is the next pixel.
template <typename Distance>
void DrawShape(Picture& picture, int cx, int cy, int radius, Ramp shade, Distance distance) {
  const int reach = radius + 2 + ShadowOffset;
  for (int pass = 0; pass < 2; ++pass)
    for (int dy = -reach; dy <= reach; ++dy)
      for (int dx = -reach; dx <= reach; ++dx) {
        const int x = cx + dx, y = cy + dy;
        if (pass == 0) {
          if (distance(dx - ShadowOffset, dy - ShadowOffset) <= 1.0)
            picture.At(x, y) = PanelDarks.At(0);
          continue;
        }
        const double d = distance(dx, dy);
        if (d <= 0) {
          // Lit from the top left, with a bright rim along the lit edge.
          double level = 0.15 + 0.55 * (dx + dy + 2.0 * radius) / (4.0 * radius);
          if (d > -1.2 && dx + dy < 0) level -= 0.15;
          picture.At(x, y) = DitherOnRamp(shade, level, x, y);
        } else if (d <= 1.0) {
          picture.At(x, y) = OutlineColour;
        }
      }
}

}  // namespace

void DrawCrossEmblem(Picture& picture, int cx, int cy, int radius) {
  const double half = radius * 0.26;
  DrawShape(picture, cx, cy, radius, CrossShade, [=](int dx, int dy) {
    const double bar = std::min(std::fabs(dx - dy), std::fabs(dx + dy)) / std::sqrt(2.0) - half;
    const double box = std::max(std::abs(dx), std::abs(dy)) - radius;
    return std::max(bar, box);
  });
}

void DrawNoughtEmblem(Picture& picture, int cx, int cy, int radius) {
  const double ring = radius * 0.72, half = radius * 0.26;
  DrawShape(picture, cx, cy, radius, NoughtShade,
            [=](int dx, int dy) { return std::fabs(std::hypot(dx, dy) - ring) - half; });
}

}  // namespace makedata
