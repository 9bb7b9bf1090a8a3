// The VGA adapter on a canvas: mode, plane, 6-bit colour table, the emulated retrace, and
// presenting only what has changed. The canvas holds the picture at its own size; the page
// scales it to 4:3 with sharp pixels.
#include <emscripten.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/text_console.h"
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

constexpr uint8_t DacMask = 63;  // the DAC keeps 6 bits of each component
constexpr uint8_t NoMode = 0xFF;

uint8_t mode = TextMode;
uint8_t plane[PlaneSize];
DacColour dac[256];

uint8_t shownMode = NoMode;
uint8_t shownPlane[PlaneSize];
DacColour shownDac[256];
double lastPresent = 0;
uint32_t retraces = 0;
uint8_t rgba[TextConsole::PixelWidth * TextConsole::PixelHeight * 4];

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
  ShowPicture(plane, ScreenWidth, ScreenHeight, colours);
}

}  // namespace

bool InGraphicsMode() { return mode == GraphicsMode; }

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
  const bool sameMode = shownMode == mode;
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

}  // namespace web

// For the page: the retraces so far, and the mode shown.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t kr_retraces() { return web::retraces; }
extern "C" EMSCRIPTEN_KEEPALIVE int kr_graphics_mode() { return web::InGraphicsMode(); }

// As the BIOS mode switch, the new mode starts with a cleared screen.
void SetDisplayMode(uint8_t newMode) {
  web::mode = newMode == GraphicsMode ? GraphicsMode : TextMode;
  if (web::InGraphicsMode())
    std::memset(web::plane, 0, PlaneSize);
  else
    web::ResetTextScreen();
}

uint8_t* VisiblePlane() { return web::plane; }

void SetDacColour(uint8_t index, DacColour colour) {
  using web::DacMask;
  web::dac[index] = {static_cast<uint8_t>(colour.Red & DacMask),
                     static_cast<uint8_t>(colour.Green & DacMask),
                     static_cast<uint8_t>(colour.Blue & DacMask)};
}

DacColour GetDacColour(uint8_t index) { return web::dac[index]; }

void LoadDacBlock(const uint8_t* rgb768) {
  for (int i = 0; i < 256; ++i)
    SetDacColour(static_cast<uint8_t>(i), {rgb768[3 * i], rgb768[3 * i + 1], rgb768[3 * i + 2]});
}

void WaitVerticalRetrace() {
  web::SleepUntil(web::NextRetraceAfter(web::Now()));
  ++web::retraces;
  web::MouseFrameEnded();
  web::PresentIfChanged();
}
