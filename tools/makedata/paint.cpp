/*
 * Implements the painting tools the pictures share: filled and bevelled rectangles, dithering,
 * seeded noise and text from the adapter's fonts. The painters write straight through Picture::At
 * without clipping, so callers must keep shapes, including outlines and shadows, inside the
 * picture. The noise functions return levels that DitherOnRamp can turn into colour indices.
 */
#include <cmath>

#include "tools/makedata/picture.h"

namespace makedata {

void FillRect(Picture& picture, Rect r, uint8_t colour) {
  for (int y = r.Top; y <= r.Bottom; ++y)
    for (int x = r.Left; x <= r.Right; ++x) picture.At(x, y) = colour;
}

// Each ring lies one pixel further in. The columns are drawn after the rows, so the light colour
// takes the bottom-left corner and the dark one the top-right.
void DrawBevel(Picture& picture, Rect r, int width, uint8_t light, uint8_t dark) {
  for (int i = 0; i < width; ++i) {
    for (int x = r.Left + i; x <= r.Right - i; ++x) {
      picture.At(x, r.Top + i) = light;
      picture.At(x, r.Bottom - i) = dark;
    }
    for (int y = r.Top + i; y <= r.Bottom - i; ++y) {
      picture.At(r.Left + i, y) = light;
      picture.At(r.Right - i, y) = dark;
    }
  }
}

void DrawFrameLine(Picture& picture, Rect r, uint8_t colour) {
  DrawBevel(picture, r, 1, colour, colour);
}

uint8_t DitherOnRamp(Ramp ramp, double level, int x, int y) {
  static constexpr int Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  if (level < 0) level = 0;
  if (level > 1) level = 1;
  const double scaled = level * (ramp.Count - 1);
  int base = static_cast<int>(scaled);
  const double fraction = scaled - base;
  // The fraction decides how many of the 16 cells step up to the next entry. Level 0.5 on a ramp
  // of 16 scales to 7.5, and 8 exceeds the threshold in eight cells, so entries 7 and 8 mix
  // evenly.
  if (fraction * 16 > Bayer[y & 3][x & 3] + 0.5 && base < ramp.Count - 1) ++base;
  return ramp.At(base);
}

namespace {

// Fixed pseudo-random value in 0..1 for a grid point. The casts to unsigned make negative
// coordinates and overflow wrap in a defined way.
double Lattice(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return (h & 0xFFFFFF) / double(0xFFFFFF);
}

// Eases 0..1 with zero slope at both ends, so the noise shows no creases where grid cells meet.
double Smooth(double t) { return t * t * (3 - 2 * t); }

}  // namespace

double ValueNoise(double x, double y, uint32_t seed) {
  // Floor rather than a plain cast, which would round negative coordinates towards zero and leave
  // the fraction outside 0..1.
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const double fx = Smooth(x - x0), fy = Smooth(y - y0);
  const double top = Lattice(x0, y0, seed) * (1 - fx) + Lattice(x0 + 1, y0, seed) * fx;
  const double bottom = Lattice(x0, y0 + 1, seed) * (1 - fx) + Lattice(x0 + 1, y0 + 1, seed) * fx;
  return top * (1 - fy) + bottom * fy;
}

double FractalNoise(double x, double y, int octaves, uint32_t seed) {
  double sum = 0, weight = 1, total = 0;
  for (int o = 0; o < octaves; ++o) {
    // Each octave has its own seed, double the detail and half the weight of the one before. Four
    // octaves weigh 1.875 together; dividing by that keeps the result in 0..1. At least one octave
    // is needed, or the division is 0 by 0.
    sum += ValueNoise(x, y, seed + o) * weight;
    total += weight;
    weight *= 0.5;
    x *= 2;
    y *= 2;
  }
  return sum / total;
}

void DrawSmallText(Picture& picture, int x, int y, std::string_view text, uint8_t colour) {
  const uint8_t* font = Font8x8Table();
  for (std::size_t n = 0; n < text.size(); ++n) {
    // The cast matters for CP437 codes above 127, which would index before the table where char is
    // signed.
    const uint8_t* glyph = font + static_cast<uint8_t>(text[n]) * 8;
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        if (glyph[row] & (0x80 >> col))
          picture.At(x + 8 * static_cast<int>(n) + col, y + row) = colour;
  }
}

void DrawSmallTextShadowed(Picture& picture, int x, int y, std::string_view text, uint8_t colour,
                           uint8_t shadow) {
  // Shadow first, so that the text covers it where they overlap.
  DrawSmallText(picture, x + 1, y + 1, text, shadow);
  DrawSmallText(picture, x, y, text, colour);
}

int SmallTextWidth(std::string_view text) { return 8 * static_cast<int>(text.size()); }

std::vector<bool> LargeTextMask(std::string_view text, int scaleX, int scaleY, int& width,
                                int& height) {
  width = 8 * scaleX * static_cast<int>(text.size());
  height = 16 * scaleY;
  std::vector<bool> mask(width * height, false);
  const uint8_t* font = Font8x16Table();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Maps a scaled pixel back to its character, font column and font row. At scaleX 4, x = 37
      // falls in character 1, column 1.
      const int n = x / (8 * scaleX), col = (x / scaleX) % 8, row = y / scaleY;
      mask[y * width + x] = font[static_cast<uint8_t>(text[n]) * 16 + row] & (0x80 >> col);
    }
  return mask;
}

int TitleWidth(std::string_view text, const TitleStyle& style) {
  return 8 * style.ScaleX * static_cast<int>(text.size());
}

void DrawTitle(Picture& picture, int x, int y, std::string_view text, const TitleStyle& style) {
  int width, height;
  const std::vector<bool> mask = LargeTextMask(text, style.ScaleX, style.ScaleY, width, height);
  auto lit = [&](int i, int j) {
    // The bounds test comes before the mask lookup, so the loops may probe outside the text.
    return i >= 0 && j >= 0 && i < width && j < height && mask[j * width + i];
  };
  // A pass of its own, before the letters: otherwise the shadow of one letter could cover the
  // outline of the next.
  for (int j = -1; j <= height + style.ShadowOffset; ++j)
    for (int i = -1; i <= width + style.ShadowOffset; ++i) {
      const int s = style.ShadowOffset;
      if (lit(i - s, j - s) && !lit(i, j)) picture.At(x + i, y + j) = style.Shadow;
    }
  for (int j = -1; j <= height; ++j)
    for (int i = -1; i <= width; ++i) {
      if (lit(i, j)) {
        // The shade runs from the first ramp entry in the top row to the last in the bottom row.
        // Dithering uses picture coordinates, so the pattern does not depend on where the text
        // starts.
        picture.At(x + i, y + j) = DitherOnRamp(style.Shade, j / double(height - 1), x + i, y + j);
      } else if (lit(i - 1, j) || lit(i + 1, j) || lit(i, j - 1) || lit(i, j + 1)) {
        // Only the four direct neighbours count, so outer corners stay open.
        picture.At(x + i, y + j) = style.Outline;
      }
    }
}

}  // namespace makedata
