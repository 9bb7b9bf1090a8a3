// A stand-in for the game on the real backend: shows a known picture in a known colour
// table, then reports every key byte it reads with the mouse driver's state, until Esc;
// then says goodbye in text mode and waits to be ended. A "w" makes it stop reading for a
// while, so that keystrokes pile up in the buffer; "p" and "f" change the picture; "x" ends
// it with an error exit after a while of reading no events.
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/platform.h"
#include "tests/sdl/probe_picture.h"

namespace {

void Report(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

void ShowFrames(int count) {
  for (int i = 0; i < count; ++i) WaitRetrace();
}

uint32_t seed = 1;

uint32_t Below(uint32_t n) {
  seed = seed * 1103515245u + 12345u;
  return (seed >> 8) % n;
}

// Some scattered pixels and a small block, as play and the saver change the picture.
void Scatter(uint8_t* plane) {
  for (int n = 0; n < 300; ++n) plane[Below(PlaneSize)] = static_cast<uint8_t>(Below(64));
  const uint32_t x = Below(ScreenWidth - 20), y = Below(ScreenHeight - 10);
  for (uint32_t row = y; row < y + 10; ++row)
    for (uint32_t column = x; column < x + 20; ++column)
      plane[row * ScreenWidth + column] = static_cast<uint8_t>(Below(64));
}

}  // namespace

int main() {
  SetVideoMode(GraphicsMode);
  for (int i = 0; i < 256; ++i) SetDacColour(static_cast<uint8_t>(i), probe::BlockColour(i));
  uint8_t* plane = VisiblePlane();
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) plane[y * ScreenWidth + x] = probe::BlockAt(x, y);
  MouseDriverSetPosition(probe::MouseStartX, probe::MouseStartY);
  ShowFrames(2);
  Report(probe::GraphicsShown);

  for (;;) {
    const uint8_t key = ReadKeyByte();
    const MouseStatus mouse = MouseDriverStatus();
    std::printf("key %d mouse %d %d %d\n", key, mouse.X, mouse.Y, mouse.Buttons);
    std::fflush(stdout);
    if (key == probe::LeaveKey) break;
    if (key == probe::ScatterKey || key == probe::RecolourKey) {
      if (key == probe::ScatterKey)
        Scatter(plane);
      else
        SetDacColour(255, probe::BlockColour(static_cast<int>(Below(64))));
      ShowFrames(2);
      Report(probe::Presented);
    }
    if (key == probe::FailKey) {
      Report(probe::Failing);
      std::this_thread::sleep_for(std::chrono::milliseconds(probe::FailDelayMs));
      ErrorExit(probe::FailureLine);
    }
    if (key == probe::HoldKey) {
      DelayMs(probe::HoldMs);
      Report(probe::Resumed);
    }
  }

  SetVideoMode(TextMode);
  SetTextAttribute(probe::TextColour);
  WriteTextLine(Cp437(probe::Goodbye).View());
  ShowFrames(2);
  Report(probe::TextShown);
  for (;;) ReadKeyByte();
}
