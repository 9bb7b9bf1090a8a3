// Sharp, even scaling of an indexed picture into an XRGB8888 buffer at 4:3: nearest
// neighbour to the largest whole multiple that fits, then linear to the final size, so that
// every source pixel gets the same size and only the pixels at its edges are blended. Or,
// for text, whole multiples alone, with black bars around them. A frame can also be scaled
// only in the rectangles where it differs from the last one.
// Plain functions over buffers, so that they can be tested and measured without a window.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sdl/changed_rects.h"

namespace sdl {

// The 4:3 rectangle, centred, that the picture fills in an output; the rest is black.
struct Viewport {
  int X, Y, Width, Height;
};
Viewport FitFourToThree(int outWidth, int outHeight);

enum class Fit {
  FourToThree,     // the whole 4:3 viewport, edges blended
  WholeMultiples,  // the largest whole multiple on each axis that fits the 4:3 viewport
};
// The rectangle the picture fills; whole multiples where the output allows, else 4:3.
Viewport FitPicture(Fit fit, int sourceWidth, int sourceHeight, int outWidth, int outHeight);

// Output pixels.
struct OutRect {
  int X, Y, Width, Height;
};

// Where one output column or row samples the source: First alone when Weight is 0, else
// a blend with Second, which weighs Weight / 256.
struct ScaleTap {
  int First, Second;
  uint32_t Weight;
};

// A plan for one source size and one output size, and the two prescaled source rows that
// scaling keeps at hand (even rows in one, odd rows in the other).
struct Scaler {
  int SourceWidth = 0, SourceHeight = 0;
  int OutWidth = 0, OutHeight = 0;
  Fit Fitting = Fit::FourToThree;
  Viewport View{};
  std::vector<ScaleTap> Columns, Rows;  // one per viewport column and row
  // Columns a source pixel when every pixel gets the same whole number and nothing blends;
  // else 0, and the columns are gathered and blended with a weight a byte.
  int WholeRun = 0;
  std::vector<int> ColumnFirst, ColumnSecond;
  std::vector<uint8_t> ByteWeights;
  std::vector<uint32_t> Firsts, Seconds;  // the row at hand, gathered
  std::vector<uint32_t> Prescaled[2];
  int PrescaledRow[2] = {-1, -1};
  // The viewport columns and rows that sample each source column and row: [begin, end).
  std::vector<int> ColumnReachBegin, ColumnReachEnd, RowReachBegin, RowReachEnd;
};

// The taps of one axis: source length to the viewport's length on that axis.
std::vector<ScaleTap> PlanAxis(int sourceLength, int outLength);
// Plans (or keeps, when the sizes are the same) the scaling of a source to an output;
// whether the plan is new.
bool PlanScaler(Scaler& scaler, int sourceWidth, int sourceHeight, int outWidth, int outHeight,
                Fit fit = Fit::FourToThree);
// Scales the source (one colour index a byte, SourceWidth a row) through colours into out,
// OutWidth x OutHeight pixels with pitch pixels a row, bars included.
void ScaleFrame(Scaler& scaler, const uint8_t* source, const uint32_t* colours, uint32_t* out,
                int pitch);
// Scales only the output pixels that sample the changed source rectangles, into an out that
// holds the last frame scaled with the same plan; covered gets the output rectangles written.
void ScaleChanged(Scaler& scaler, const uint8_t* source, const uint32_t* colours,
                  const std::vector<SourceRect>& changed, uint32_t* out, int pitch,
                  std::vector<OutRect>& covered);

}  // namespace sdl
