// The VGA adapter: mode, plane, 6-bit colour table, the emulated retrace, and presenting
// only what has changed.
#include <cstring>

#include "platform/platform.h"
#include "platform/sdl/backend.h"

namespace sdl {
namespace {

constexpr uint8_t DacMask = 63;  // the DAC keeps 6 bits of each component
constexpr uint8_t NoMode = 0xFF;

uint8_t mode = TextMode;
uint8_t plane[PlaneSize];
DacColour dac[256];

uint8_t shownMode = NoMode;
uint8_t shownPlane[PlaneSize];
DacColour shownDac[256];
double lastPresent = 0;

// 6-bit components to 8 bits, so that 63 is full white.
uint32_t Xrgb(DacColour c) {
  auto eight = [](uint8_t v) { return static_cast<uint32_t>((v << 2) | (v >> 4)); };
  return eight(c.Red) << 16 | eight(c.Green) << 8 | eight(c.Blue);
}

bool GraphicsUnchanged() {
  return std::memcmp(plane, shownPlane, PlaneSize) == 0 &&
         std::memcmp(dac, shownDac, sizeof dac) == 0;
}

void ShowGraphics() {
  std::memcpy(shownPlane, plane, PlaneSize);
  std::memcpy(shownDac, dac, sizeof dac);
  uint32_t colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = Xrgb(dac[i]);
  ShowPicture(plane, ScreenWidth, ScreenHeight, colours, Fit::FourToThree);
}

}  // namespace

bool InGraphicsMode() { return mode == GraphicsMode; }

void PresentIfChanged() {
  if (!WindowOpen()) return;
  lastPresent = Now();
  const bool sameMode = !RepaintDue() && shownMode == mode;
  if (InGraphicsMode()) {
    if (sameMode && GraphicsUnchanged()) return;
    ShowGraphics();
  } else {
    if (sameMode && TextScreenUnchanged()) return;
    ShowTextScreen();
  }
  shownMode = mode;
}

void PresentIfDue() {
  if (Now() - lastPresent >= FramePeriod) PresentIfChanged();
}

}  // namespace sdl

// As the BIOS mode switch, the new mode starts with a cleared screen.
void SetDisplayMode(uint8_t newMode) {
  sdl::OpenWindow();
  sdl::mode = newMode == GraphicsMode ? GraphicsMode : TextMode;
  if (sdl::InGraphicsMode())
    std::memset(sdl::plane, 0, PlaneSize);
  else
    sdl::ResetTextScreen();
  sdl::UpdateMouseCapture();
}

uint8_t* VisiblePlane() { return sdl::plane; }

void SetDacColour(uint8_t index, DacColour colour) {
  using sdl::DacMask;
  sdl::dac[index] = {static_cast<uint8_t>(colour.Red & DacMask),
                     static_cast<uint8_t>(colour.Green & DacMask),
                     static_cast<uint8_t>(colour.Blue & DacMask)};
}

DacColour GetDacColour(uint8_t index) { return sdl::dac[index]; }

void LoadDacBlock(const uint8_t* rgb768) {
  for (int i = 0; i < 256; ++i)
    SetDacColour(static_cast<uint8_t>(i), {rgb768[3 * i], rgb768[3 * i + 1], rgb768[3 * i + 2]});
}

void WaitVerticalRetrace() {
  sdl::SleepUntil(sdl::NextRetraceAfter(sdl::Now()));
  sdl::MouseFrameEnded();
  sdl::PumpEvents();
  sdl::PresentIfChanged();
}
