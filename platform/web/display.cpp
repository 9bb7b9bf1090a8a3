// The VGA adapter on a canvas: mode, plane, 6-bit colour table, the emulated retrace, and
// presenting only what has changed. The canvas holds the picture at its own size; the page
// scales it to 4:3 with sharp pixels.
#include <emscripten.h>

#include "platform/platform.h"
#include "platform/text_console.h"
#include "platform/vga_adapter.h"
#include "platform/web/backend.h"

// Copies the RGBA picture into the canvas, resizing it to the picture first.
EM_JS(void, PutCanvasPicture, (const uint8_t* rgba, int width, int height), {
  const canvas = Module.canvas;
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  const context = canvas.getContext("2d", {alpha : false});
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  context.putImageData(new ImageData(bytes, width, height), 0, 0);
});

namespace web {
namespace {

constexpr uint8_t NoMode = 0xFF;

VgaAdapter adapter;
VgaAdapter shown;  // the graphics presented last
uint8_t shownMode = NoMode;
double lastPresent = 0;
uint32_t retraces = 0;
uint8_t rgba[TextConsole::PixelWidth * TextConsole::PixelHeight * 4];

void ShowGraphics() {
  shown = adapter;
  uint32_t colours[256];
  adapter.XrgbColours(colours);
  ShowPicture(adapter.Plane(), ScreenWidth, ScreenHeight, colours);
}

}  // namespace

bool InGraphicsMode() { return adapter.InGraphicsMode(); }

void ShowPicture(const uint8_t* indices, int width, int height, const uint32_t* colours) {
  uint8_t* out = rgba;
  for (int i = 0; i < width * height; ++i, out += 4) {
    const uint32_t c = colours[indices[i]];
    out[0] = static_cast<uint8_t>(c >> 16);
    out[1] = static_cast<uint8_t>(c >> 8);
    out[2] = static_cast<uint8_t>(c);
    out[3] = 0xFF;
  }
  PutCanvasPicture(rgba, width, height);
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

// A hidden tab, whose timers the browser slows, simply waits for the next retrace after it
// wakes: it never races to catch up on the frames it missed.
void WaitRetrace() {
  web::SleepUntil(NextRetraceAfter(web::Now()));
  ++web::retraces;
  web::MouseFrameEnded();
  web::PresentIfChanged();
}
