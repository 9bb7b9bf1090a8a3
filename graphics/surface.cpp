/*
 * Draws into planes of 320 x 200 bytes and fades the screen through the colour table. InitGraphics
 * must come first, as it sets the visible screen and the row table that PutPixel uses. Pixels,
 * lines and the careful path of the scaled copy go through bounds-checked stores, while
 * whole-plane copies and clears trust the surface to hold a full plane. The checks are on the
 * linear offset, so what leaves a row sideways shows up in the neighbouring row.
 */
#include "graphics/surface.h"

#include <cstring>

Surface VisibleScreen = nullptr;
Surface BackScreen = nullptr;

namespace {

// Colour levels run from 0 to 63, so this many steps of one bring even the brightest to black.
constexpr int FadeSteps = 63;

// Start of each row, so that PutPixel needs no multiplication.
uint16_t RowOffset[ScreenHeight];

bool InsidePlane(int offset) { return offset >= 0 && offset < PlaneSize; }

// Every store goes through here: an offset outside the plane is dropped, whatever the caller asks.
void StorePixel(int offset, uint8_t colour, Surface surface) {
  if (InsidePlane(offset)) surface[offset] = colour;
}

uint8_t LoadPixel(int offset, Surface surface) { return InsidePlane(offset) ? surface[offset] : 0; }

int Sign(int value) { return (value > 0) - (value < 0); }

int Magnitude(int value) { return value < 0 ? -value : value; }

}  // namespace

void InitGraphics() {
  VisibleScreen = VisiblePlane();
  // The largest entry is 199 * 320 = 63680, which still fits 16 bits.
  for (int y = 0; y < ScreenHeight; ++y) RowOffset[y] = static_cast<uint16_t>(y * ScreenWidth);
}

// Only y is checked against the screen: x = -1 on row 5 gives offset 1599, the last pixel of row
// 4.
void PutPixel(int16_t x, int16_t y, uint8_t colour, Surface surface) {
  if (y < 0 || y >= ScreenHeight) return;  // no table entry for the row
  StorePixel(RowOffset[y] + x, colour, surface);
}

// Outside the plane the result is 0, the same as a pixel of colour 0.
uint8_t GetPixel(int16_t x, int16_t y, Surface surface) {
  return LoadPixel(y * ScreenWidth + x, surface);
}

// Steps along the longer side and adds the shorter to an accumulator; each overflow makes the step
// diagonal. From (0,0) to (4,2) it draws (0,0), (1,1), (2,1), (3,2), (4,2). Both ends are drawn,
// and a line of no length is one pixel.
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, Surface surface) {
  const int dx = x2 - x1;
  const int dy = y2 - y1;
  const int diagonalX = Sign(dx);
  const int diagonalY = Sign(dy);
  int straightX = 0, straightY = diagonalY;
  int longSide = Magnitude(dy), shortSide = Magnitude(dx);
  if (Magnitude(dx) > Magnitude(dy)) {
    straightX = diagonalX;
    straightY = 0;
    longSide = Magnitude(dx);
    shortSide = Magnitude(dy);
  }
  int acc = longSide / 2;
  int x = x1, y = y1;
  for (int i = 0; i <= longSide; ++i) {
    StorePixel(y * ScreenWidth + x, colour, surface);
    acc += shortSide;
    if (acc >= longSide) {
      acc -= longSide;
      x += diagonalX;
      y += diagonalY;
    } else {
      x += straightX;
      y += straightY;
    }
  }
}

void CopySurface(Surface source, Surface destination) {
  std::memmove(destination, source, PlaneSize);
}

// Fixed point in 1/128 pixel, all in unsigned 16-bit like the original, so the steps
// truncate the same way and the first row drawn is already one step down the source.
void CopyScaled(int16_t x, int16_t y, int16_t destWidth, int16_t destHeight, int16_t srcWidth,
                int16_t srcHeight, Surface source, Surface destination) {
  const uint16_t width = static_cast<uint16_t>(destWidth);
  // One row fewer than destHeight is drawn, so a height of 1 draws nothing.
  const uint16_t rows = static_cast<uint16_t>(destHeight - 1);
  const uint16_t sourceWidth = static_cast<uint16_t>(srcWidth);
  if (width == 0 || rows == 0) return;  // the steps would divide by zero
  // A step of 128 is one source pixel: 320 onto 320 gives 128, and 320 onto 160 gives 256, every
  // second pixel.
  const uint16_t colStep =
      static_cast<uint16_t>(2 * (static_cast<uint16_t>(sourceWidth * 64) / width));
  const uint16_t rowStep = static_cast<uint16_t>(
      2 * (static_cast<uint16_t>(static_cast<uint16_t>(srcHeight) * 64) / rows));
  const uint32_t lastColAcc = static_cast<uint32_t>(width - 1) * colStep;
  const bool colAccWraps = lastColAcc > UINT16_MAX;
  uint16_t rowAcc = 0;
  for (int r = 0; r < rows; ++r) {
    rowAcc = static_cast<uint16_t>(rowAcc + rowStep);
    // Source rows lie sourceWidth bytes apart, not ScreenWidth, so a narrower source must be
    // packed without gaps.
    const int from = (rowAcc / 128) * sourceWidth;
    const int to = (y + r) * ScreenWidth + x;
    if (to + width <= 0 || to >= PlaneSize) continue;
    // The fast loop checks nothing per pixel, so both ends of the target row and the furthest
    // source byte are proved inside first. Its accumulator is wider than 16 bits, hence the
    // exclusion of rows where the 16-bit one would wrap.
    const bool wholeRowInside = to >= 0 && to + width <= PlaneSize && !colAccWraps &&
                                from + static_cast<int>(lastColAcc / 128) < PlaneSize;
    if (wholeRowInside) {
      const uint8_t* in = source + from;
      uint8_t* out = destination + to;
#pragma GCC unroll 8  // halves the time of a full-screen zoom frame
      for (unsigned i = 0, colAcc = 0; i < width; ++i, colAcc += colStep) out[i] = in[colAcc / 128];
    } else {
      uint16_t colAcc = 0;
      for (int i = 0; i < width; ++i, colAcc = static_cast<uint16_t>(colAcc + colStep))
        StorePixel(to + i, LoadPixel(from + colAcc / 128, source), destination);
    }
  }
}

// Works on the colour table alone and leaves the pixels as they are. Dim components reach black
// first, a level of 10 after 10 steps, and the table stays black afterwards.
void FadeOut(int16_t stepDelayMs) {
  for (int step = 1; step <= FadeSteps; ++step) {
    DelayMs(static_cast<uint16_t>(stepDelayMs));
    WaitRetrace();
    for (int index = 0; index < 256; ++index) {
      uint8_t red, green, blue;
      GetDacEntry(static_cast<uint8_t>(index), red, green, blue);
      if (red > 0) --red;
      if (green > 0) --green;
      if (blue > 0) --blue;
      SetDacEntry(static_cast<uint8_t>(index), red, green, blue);
    }
  }
}

// Waits for the retrace whichever surface is cleared, the off-screen one too.
void ClearSurface(uint8_t colour, Surface surface) {
  WaitRetrace();
  std::memset(surface, colour, PlaneSize);
}

void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue) {
  SetDacColour(index, DacColour{red, green, blue});
}

void GetDacEntry(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue) {
  const DacColour colour = GetDacColour(index);
  red = colour.Red;
  green = colour.Green;
  blue = colour.Blue;
}
