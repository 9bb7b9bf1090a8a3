// What the probe shows and says, known to the tests that look at its window.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace probe {

// The plane is 8 x 8 blocks of 40 x 25 pixels; block (bx, by) has colour bx + 8 by.
constexpr int BlockWidth = 40;
constexpr int BlockHeight = 25;
constexpr int BlocksAcross = ScreenWidth / BlockWidth;

constexpr uint8_t BlockAt(int x, int y) {
  return static_cast<uint8_t>(x / BlockWidth + BlocksAcross * (y / BlockHeight));
}

// 64 different colours from components 0, 21, 42 and 63.
constexpr DacColour BlockColour(int index) {
  return {static_cast<uint8_t>((index & 3) * 21), static_cast<uint8_t>((index >> 2 & 3) * 21),
          static_cast<uint8_t>((index >> 4 & 3) * 21)};
}

constexpr int MouseStartX = 160;
constexpr int MouseStartY = 100;
constexpr uint8_t LeaveKey = 27;
constexpr uint8_t HoldKey = 'w';
constexpr unsigned HoldMs = 2500;
constexpr uint8_t ScatterKey = 'p';   // changes a few pixels here and there
constexpr uint8_t RecolourKey = 'f';  // changes a colour no pixel uses: a whole frame
// Says Failing, reads no events for FailDelayMs, then ends with an error exit: keys pressed
// meanwhile wait in the window system's queue when the exit screen opens.
constexpr uint8_t FailKey = 'x';
constexpr unsigned FailDelayMs = 2500;
constexpr const char* Failing = "failing";
constexpr const char* FailureLine = "probe: failed on request";
constexpr uint8_t TextColour = 7;
constexpr const char Goodbye[] = "Kiitos pelaamisesta! äö";
constexpr const char* GraphicsShown = "graphics shown";
constexpr const char* TextShown = "text shown";
constexpr const char* Resumed = "resumed";
constexpr const char* Presented = "presented";

}  // namespace probe
