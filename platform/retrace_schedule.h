// The emulated vertical retrace: 70.086 times a second, retrace k beginning k frame periods
// after the clock's origin.
#pragma once

#include <cmath>

constexpr double RetraceHz = 70.086;
constexpr double FramePeriod = 1.0 / RetraceHz;  // seconds

// The start of the first retrace after the time (seconds from the origin).
inline double NextRetraceAfter(double when) {
  return (std::floor(when * RetraceHz) + 1) * FramePeriod;
}
