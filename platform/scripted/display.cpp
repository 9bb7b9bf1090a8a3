// The VGA adapter: mode, plane, 6-bit colour table, and which frames would be presented.
#include <cstring>

#include "platform/scripted/machine.h"
#include "platform/scripted/scripted.h"

namespace scripted {
namespace {

constexpr uint8_t DacMask = 63;  // the DAC keeps 6 bits of each component

struct Picture {
  uint8_t Mode = TextMode;
  uint8_t Plane[PlaneSize] = {};
  DacColour Table[256] = {};
};

Picture shown;
Picture lastPresented;
uint64_t presents = 0;

bool SamePicture(const Picture& a, const Picture& b) {
  return a.Mode == b.Mode && std::memcmp(a.Plane, b.Plane, PlaneSize) == 0 &&
         std::memcmp(a.Table, b.Table, sizeof a.Table) == 0;
}

}  // namespace

void PresentIfChanged() {
  if (SamePicture(shown, lastPresented)) return;
  lastPresented = shown;
  ++presents;
}

void ResetDisplay() {
  shown = Picture{};
  lastPresented = Picture{};
  presents = 0;
}

uint8_t DisplayMode() { return shown.Mode; }
uint64_t Presents() { return presents; }

}  // namespace scripted

// As the BIOS does, the graphics mode starts on a cleared screen.
void SetDisplayMode(uint8_t mode) {
  scripted::shown.Mode = mode;
  if (mode == GraphicsMode) std::memset(scripted::shown.Plane, 0, PlaneSize);
}
uint8_t* VisiblePlane() { return scripted::shown.Plane; }

void SetDacColour(uint8_t index, DacColour colour) {
  using scripted::DacMask;
  scripted::shown.Table[index] = {static_cast<uint8_t>(colour.Red & DacMask),
                                  static_cast<uint8_t>(colour.Green & DacMask),
                                  static_cast<uint8_t>(colour.Blue & DacMask)};
}

DacColour GetDacColour(uint8_t index) { return scripted::shown.Table[index]; }

void LoadDacBlock(const uint8_t* rgb768) {
  for (int i = 0; i < 256; ++i)
    SetDacColour(static_cast<uint8_t>(i), {rgb768[3 * i], rgb768[3 * i + 1], rgb768[3 * i + 2]});
}
