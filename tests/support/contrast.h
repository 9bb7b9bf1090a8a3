// Contrast of two colours of the 6-bit colour table, as the ratio of their relative
// luminances (sRGB, as the WCAG defines it): 1 for equal colours, 21 for black on white.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/platform.h"

// Text and single-pixel stars must stand out at least this much from what is behind them.
constexpr double MinimumContrast = 3.0;

inline double RelativeLuminance(DacColour c) {
  auto linear = [](uint8_t level) {
    const double v = level / 63.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.Red) + 0.7152 * linear(c.Green) + 0.0722 * linear(c.Blue);
}

inline double Contrast(DacColour a, DacColour b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
