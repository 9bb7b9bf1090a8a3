// Whole screens compared with approved pictures kept beside the tests. A screen that
// differs is written next to the test binary as NAME.actual.png, with NAME.diff.png
// marking the differing pixels in red. With KR_APPROVE_SCREENS=1 in the environment the
// screens are written over the approved pictures instead (the `approve-screens` target).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

struct Screen {
  std::vector<uint8_t> Pixels;       // 320 x 200 colour indices
  std::array<DacColour, 256> Table;  // the colour table they were shown with
};

// The visible plane and the colour table as they are now.
Screen CaptureScreen();

// Empty when the screen looks like the approved picture NAME.png (or was approved now);
// otherwise what differs and where the pictures went.
std::string CompareWithApproved(const std::string& name, const Screen& screen);
// The same for the lines of the text screen, kept as NAME.txt.
std::string CompareWithApproved(const std::string& name, const std::vector<std::string>& lines);
