// A 320 x 200 picture of colour indices and the small painting tools the pictures share.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "tools/makedata/house_palette.h"

namespace makedata {

struct Picture {
  std::vector<uint8_t> Pixels = std::vector<uint8_t>(PlaneSize, 0);
  uint8_t& At(int x, int y) { return Pixels[y * ScreenWidth + x]; }
  uint8_t At(int x, int y) const { return Pixels[y * ScreenWidth + x]; }
};

struct Rect {
  int Left, Top, Right, Bottom;  // inclusive
  bool Contains(int x, int y) const { return x >= Left && x <= Right && y >= Top && y <= Bottom; }
};

void FillRect(Picture& picture, Rect r, uint8_t colour);
// A raised (or, with sunken, lowered) rim of the given width just inside the rectangle.
void DrawBevel(Picture& picture, Rect r, int width, uint8_t light, uint8_t dark);
void DrawFrameLine(Picture& picture, Rect r, uint8_t colour);

// Ordered dithering: a level in 0..1 spread over the ramp so that in-between values mix
// two neighbouring entries in a fixed 4 x 4 pattern.
uint8_t DitherOnRamp(Ramp ramp, double level, int x, int y);

// Smooth value noise in 0..1, the same for the same seed; fbm adds octaves of it.
double ValueNoise(double x, double y, uint32_t seed);
double FractalNoise(double x, double y, int octaves, uint32_t seed);

// Text from the adapter's CP437 fonts: the 8 x 8 one at its size, the 8 x 16 one scaled by
// whole factors. Colours come per glyph row, like the game's own text.
void DrawSmallText(Picture& picture, int x, int y, std::string_view cp437Text, uint8_t colour);
void DrawSmallTextShadowed(Picture& picture, int x, int y, std::string_view cp437Text,
                           uint8_t colour, uint8_t shadow);
int SmallTextWidth(std::string_view cp437Text);
// A mask of the large text: true where a scaled glyph pixel lies.
std::vector<bool> LargeTextMask(std::string_view cp437Text, int scaleX, int scaleY, int& width,
                                int& height);

// Large text: the 8 x 16 font scaled up, shaded from the top row down through the ramp,
// with a one-pixel outline and a drop shadow.
struct TitleStyle {
  int ScaleX, ScaleY;
  Ramp Shade;
  uint8_t Outline, Shadow;
  int ShadowOffset;
};
void DrawTitle(Picture& picture, int x, int y, std::string_view cp437Text, const TitleStyle& style);
int TitleWidth(std::string_view cp437Text, const TitleStyle& style);

}  // namespace makedata
