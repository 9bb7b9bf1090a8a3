// A stand-in for the game on the real backend: shows a known picture in a known colour
// table, then reports every key byte it reads with the mouse driver's state, until Esc;
// then says goodbye in text mode and waits to be ended. A "w" makes it stop reading for a
// while, so that keystrokes pile up in the buffer.
#include <cstdio>

#include "platform/platform.h"
#include "tests/sdl/probe_picture.h"

namespace {

void Report(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

void ShowFrames(int count) {
  for (int i = 0; i < count; ++i) WaitVerticalRetrace();
}

}  // namespace

int main() {
  SetDisplayMode(GraphicsMode);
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
    if (key == probe::HoldKey) {
      DelayMs(probe::HoldMs);
      Report(probe::Resumed);
    }
  }

  SetDisplayMode(TextMode);
  SetTextAttribute(probe::TextColour);
  WriteTextLine(Cp437(probe::Goodbye).View());
  ShowFrames(2);
  Report(probe::TextShown);
  for (;;) ReadKeyByte();
}
