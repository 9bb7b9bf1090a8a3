// The VGA adapter on a canvas: mode, plane, 6-bit colour table, the emulated retrace, and
// presenting only what has changed. The canvas holds the picture at its own size; the page
// scales it to 4:3 with sharp pixels.
#include <emscripten.h>

#include <algorithm>

#include "platform/platform.h"
#include "platform/text_console.h"
#include "platform/vga_adapter.h"
#include "platform/web/backend.h"

// Copies rows of the RGBA picture into the canvas, resizing it to the picture first (which
// clears it: the caller then gives every row).
EM_JS(void, PutCanvasRows, (const uint8_t* rgba, int width, int height, int firstRow, int rows), {
  const canvas = Module.canvas;
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  const context = canvas.getContext("2d", {alpha : false});
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  context.putImageData(new ImageData(bytes, width, height), 0, 0, 0, firstRow, width, rows);
});

namespace web {
namespace {

constexpr uint8_t NoMode = 0xFF;

VgaAdapter adapter;
VgaAdapter shown;  // the graphics presented last
uint8_t shownMode = NoMode;
double lastPresent = 0;
uint32_t retraces = 0;
constexpr int LargestPicture = TextConsole::PixelWidth * TextConsole::PixelHeight;
uint8_t rgba[LargestPicture * 4];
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

// Only the rows that differ from the picture shown last are converted and copied: a
// moving pointer or a placed mark costs a few rows, and only a change of colours the whole.
void ShowPicture(const uint8_t* indices, int width, int height, const uint32_t* colours) {
  const bool sameFrame = width == shownWidth && height == shownHeight &&
                         std::equal(colours, colours + 256, shownColours);
  int first = 0, last = height - 1;
  if (sameFrame) {
    while (first < height && std::equal(indices + first * width, indices + (first + 1) * width,
                                        shownIndices + first * width))
      ++first;
    if (first == height) return;
    while (std::equal(indices + last * width, indices + (last + 1) * width, shownIndices + last * width))
      --last;
  }
  uint8_t* out = rgba + first * width * 4;
  for (int i = first * width; i < (last + 1) * width; ++i, out += 4) {
    const uint32_t c = colours[indices[i]];
    out[0] = static_cast<uint8_t>(c >> 16);
    out[1] = static_cast<uint8_t>(c >> 8);
    out[2] = static_cast<uint8_t>(c);
    out[3] = 0xFF;
  }
  std::copy(indices + first * width, indices + (last + 1) * width, shownIndices + first * width);
  std::copy(colours, colours + 256, shownColours);
  shownWidth = width;
  shownHeight = height;
  PutCanvasRows(rgba, width, height, first, last - first + 1);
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
