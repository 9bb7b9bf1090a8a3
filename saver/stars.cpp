// The star field: 400 stars flying towards the viewer, one star per depth.
#include "graphics/colours.h"
#include "graphics/surface.h"
#include "platform/platform.h"
#include "saver/saver.h"

// The loops run from 1 to 400; slot 0 stays unused.
Star Stars[StarCount + 1];

namespace {

constexpr int16_t FarthestDepth = 400;
constexpr int16_t ProjectionScale = 128;
constexpr int16_t CentreX = 160;
constexpr int16_t CentreY = 100;
constexpr int16_t FirstStarRow = 10;  // the title rows above stay clear

// Bands of 100 depths, upper end included: depth 100 takes the first colour, 101 the second.
uint8_t DepthColour(int16_t depth) {
  if (depth > 300) return StarColours[3];
  if (depth > 200) return StarColours[2];
  if (depth > 100) return StarColours[1];
  return StarColours[0];
}

// 16-bit arithmetic, the quotient truncated towards zero.
bool ProjectStar(const Star& star, int16_t& x, int16_t& y) {
  // Offset 50 at depth 100 gives 6400 / 100 + 160 = 224; at depth 50 it gives 288, so stars drift
  // outwards. The largest product, -160 * 128 = -20480, fits 16 bits.
  x = static_cast<int16_t>(static_cast<int16_t>(star.OffsetX * ProjectionScale) / star.Depth +
                           CentreX);
  y = static_cast<int16_t>(static_cast<int16_t>(star.OffsetY * ProjectionScale) / star.Depth +
                           CentreY);
  return x >= 0 && x < ScreenWidth && y >= FirstStarRow && y < ScreenHeight;
}

}  // namespace

void InitStars() {
  for (int i = 1; i <= StarCount; ++i) {
    Star& star = Stars[i];
    // A zero offset would pin the star to the centre column or row at every depth, so both are
    // drawn again.
    do {
      star.OffsetX = static_cast<int16_t>(RandomBelow(ScreenWidth) - CentreX);
      star.OffsetY = static_cast<int16_t>(RandomBelow(ScreenHeight) - CentreY);
    } while (star.OffsetX == 0 || star.OffsetY == 0);
    star.Depth = static_cast<int16_t>(i);
  }
}

void MoveStars() {
  for (int i = 1; i <= StarCount; ++i) {
    Star& star = Stars[i];
    // Wrapping before 0 keeps the division in ProjectStar valid, and since all stars step together
    // their depths stay distinct.
    if (--star.Depth < 1) star.Depth = FarthestDepth;
  }
}

void DrawStars() {
  for (int i = 1; i <= StarCount; ++i) {
    int16_t x, y;
    if (ProjectStar(Stars[i], x, y)) PutPixel(x, y, DepthColour(Stars[i].Depth), VisibleScreen);
  }
}

// Recomputes the drawn positions, so it must run before the next MoveStars.
void EraseStars() {
  for (int i = 1; i <= StarCount; ++i) {
    int16_t x, y;
    if (ProjectStar(Stars[i], x, y)) PutPixel(x, y, 0, VisibleScreen);
  }
}
