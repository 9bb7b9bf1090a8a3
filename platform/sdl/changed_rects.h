// The rectangles in which two frames of an indexed picture differ, so that a present can
// convert, scale and hand over only those. No SDL in it, as the scaler.
#pragma once

#include <cstdint>
#include <vector>

namespace sdl {

// Source pixels: columns [Left, Right), rows [Top, Bottom).
struct SourceRect {
  int Left, Top, Right, Bottom;
};
// The rectangles that together cover every pixel in which two frames differ.
void FindChangedRects(const uint8_t* before, const uint8_t* after, int width, int height,
                      std::vector<SourceRect>& changed);

}  // namespace sdl
