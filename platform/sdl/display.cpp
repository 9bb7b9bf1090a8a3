// The VGA adapter: mode, plane, 6-bit colour table, the emulated retrace, and presenting
// only what has changed.
#include "platform/platform.h"
#include "platform/sdl/backend.h"
#include "platform/vga_adapter.h"

namespace sdl {
namespace {

constexpr uint8_t NoMode = 0xFF;

VgaAdapter adapter;
VgaAdapter shown;  // the graphics presented last
uint8_t shownMode = NoMode;
double lastPresent = 0;

void ShowGraphics() {
  shown = adapter;
  uint32_t colours[256];
  adapter.XrgbColours(colours);
  ShowPicture(adapter.Plane(), ScreenWidth, ScreenHeight, colours, Fit::FourToThree);
}

}  // namespace

bool InGraphicsMode() { return adapter.InGraphicsMode(); }

void PresentIfChanged() {
  if (!WindowOpen()) return;
  lastPresent = Now();
  const bool sameMode = !RepaintDue() && shownMode == adapter.Mode();
  if (InGraphicsMode()) {
    if (sameMode && adapter.SameAs(shown)) return;
    ShowGraphics();
  } else {
    if (sameMode && TextScreenUnchanged()) return;
    ShowTextScreen();
  }
  shownMode = adapter.Mode();
}

void PresentIfDue() {
  if (Now() - lastPresent >= FramePeriod) PresentIfChanged();
}

}  // namespace sdl

// As the BIOS mode switch, the new mode starts with a cleared screen.
void SetVideoMode(uint8_t newMode) {
  sdl::OpenWindow();
  sdl::adapter.SetMode(newMode);
  if (!sdl::InGraphicsMode()) sdl::ResetTextScreen();
  sdl::UpdateMouseCapture();
}

uint8_t* VisiblePlane() { return sdl::adapter.Plane(); }
void SetDacColour(uint8_t index, DacColour colour) { sdl::adapter.SetColour(index, colour); }
DacColour GetDacColour(uint8_t index) { return sdl::adapter.Colour(index); }
void LoadDacBlock(const uint8_t* rgb768) { sdl::adapter.LoadColours(rgb768); }

void WaitRetrace() {
  sdl::SleepUntil(NextRetraceAfter(sdl::Now()));
  sdl::MouseFrameEnded();
  sdl::PumpEvents();
  sdl::PresentIfChanged();
}
