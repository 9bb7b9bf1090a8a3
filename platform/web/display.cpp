// The VGA adapter on a canvas: mode, plane, 6-bit colour table, the emulated retrace, and
// presenting only what has changed. The canvas holds the picture at its own size; the page
// scales it to 4:3 with sharp pixels.
#include <emscripten.h>

#include <algorithm>

#include "platform/platform.h"
#include "platform/text_console.h"
#include "platform/vga_adapter.h"
#include "platform/web/backend.h"

// Hands the page the picture's changed rows, and its colours (XRGB words) when they changed.
// JavaScript, which clang-format would take for C++:
// clang-format off
EM_JS(void, PresentPicture, (const uint8_t* indices, int width, int height, int firstRow, int rows,
                             const uint32_t* colours, int coloursChanged), {
  Module.krPresent(indices, width, height, firstRow, rows, colours, coloursChanged);
});
// clang-format on

namespace web {
namespace {

constexpr uint8_t NoMode = 0xFF;

VgaAdapter adapter;
VgaAdapter shown;  // the graphics presented last
uint8_t shownMode = NoMode;
double lastPresent = 0;
uint32_t retraces = 0;
constexpr int LargestPicture = TextConsole::PixelWidth * TextConsole::PixelHeight;
// The picture on the canvas, as indices and colours.
uint8_t shownIndices[LargestPicture];
uint32_t shownColours[256];
int shownWidth = 0, shownHeight = 0;

void ShowGraphics() {
  shown = adapter;
  uint32_t colours[256];
  adapter.XrgbColours(colours);
  ShowPicture(adapter.Plane(), ScreenWidth, ScreenHeight, colours);
}

}  // namespace

bool InGraphicsMode() { return adapter.InGraphicsMode(); }

// Only the rows that differ from the picture shown last go to the page, and the colours
// only when they changed: a moving pointer or a placed mark costs a few rows, a fade the
// colours alone.
void ShowPicture(const uint8_t* indices, int width, int height, const uint32_t* colours) {
  const bool sameSize = width == shownWidth && height == shownHeight;
  const bool sameColours = sameSize && std::equal(colours, colours + 256, shownColours);
  int first = 0, last = height - 1;
  if (sameSize) {
    while (first < height && std::equal(indices + first * width, indices + (first + 1) * width,
                                        shownIndices + first * width))
      ++first;
    if (first == height && sameColours) return;
    while (last >= first && std::equal(indices + last * width, indices + (last + 1) * width,
                                       shownIndices + last * width))
      --last;
  }
  std::copy(indices + first * width, indices + (last + 1) * width, shownIndices + first * width);
  std::copy(colours, colours + 256, shownColours);
  shownWidth = width;
  shownHeight = height;
  PresentPicture(shownIndices, width, height, first, last - first + 1, shownColours, !sameColours);
}

void PresentIfChanged() {
  lastPresent = Now();
  const bool sameMode = shownMode == adapter.Mode();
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

}  // namespace web

// For the page: the retraces so far, and the mode shown.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t kr_retraces() { return web::retraces; }
extern "C" EMSCRIPTEN_KEEPALIVE int kr_graphics_mode() { return web::InGraphicsMode(); }

// As the BIOS mode switch, the new mode starts with a cleared screen.
void SetVideoMode(uint8_t newMode) {
  web::adapter.SetMode(newMode);
  if (!web::InGraphicsMode()) web::ResetTextScreen();
}

uint8_t* VisiblePlane() { return web::adapter.Plane(); }
void SetDacColour(uint8_t index, DacColour colour) { web::adapter.SetColour(index, colour); }
DacColour GetDacColour(uint8_t index) { return web::adapter.Colour(index); }
void LoadDacBlock(const uint8_t* rgb768) { web::adapter.LoadColours(rgb768); }

// A hidden tab waits until it is shown, then for the next retrace: it never races to catch
// up on the frames it missed.
void WaitRetrace() {
  web::SleepUntil(NextRetraceAfter(web::Now()));
  ++web::retraces;
  web::MouseFrameEnded();
  web::PresentIfChanged();
}
