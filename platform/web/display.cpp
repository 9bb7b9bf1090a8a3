// The VGA adapter on a canvas: mode, plane, 6-bit colour table, the emulated retrace, and
// presenting only what has changed. The canvas holds the picture at its own size; the page
// scales it to 4:3 with sharp pixels.
#include <emscripten.h>

#include <algorithm>

#include "platform/platform.h"
#include "platform/text_console.h"
#include "platform/vga_adapter.h"
#include "platform/web/backend.h"

// Hands the page the rectangle of the picture that changed (width or height 0 when none),
// and the colours (XRGB words) when they changed.
// JavaScript, which clang-format would take for C++:
// clang-format off
EM_JS(void, PresentPicture, (const uint8_t* indices, int width, int height, int firstRow, int rows,
                             const uint32_t* colours, int coloursChanged, int firstColumn,
                             int columns), {
  Module.krPresent(indices, width, height, firstRow, rows, colours, coloursChanged, firstColumn,
                   columns);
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
// For a 2D canvas: the colours as its pixels hold them (red, green, blue, opaque bytes), and
// a rectangle of the picture in them.
uint32_t canvasColours[256];
uint32_t canvasPixels[LargestPicture];

bool RowsEqual(const uint8_t* indices, int width, int row) {
  return std::equal(indices + row * width, indices + (row + 1) * width, shownIndices + row * width);
}

void ShowGraphics() {
  shown = adapter;
  uint32_t colours[256];
  adapter.XrgbColours(colours);
  ShowPicture(adapter.Plane(), ScreenWidth, ScreenHeight, colours);
}

}  // namespace

bool InGraphicsMode() { return adapter.InGraphicsMode(); }

// Only the rectangle that differs from the picture shown last goes to the page, and the
// colours only when they changed: a moving pointer or a placed mark costs a few rows, a
// fade the colours alone.
void ShowPicture(const uint8_t* indices, int width, int height, const uint32_t* colours) {
  const bool sameSize = width == shownWidth && height == shownHeight;
  const bool sameColours = sameSize && std::equal(colours, colours + 256, shownColours);
  int first = 0, last = height - 1, left = 0, right = width - 1;
  if (sameSize) {
    while (first < height && RowsEqual(indices, width, first)) ++first;
    if (first == height && sameColours) return;
    while (last >= first && RowsEqual(indices, width, last)) --last;
    left = width;
    right = -1;
    for (int row = first; row <= last; ++row) {
      const uint8_t* now = indices + row * width;
      const uint8_t* before = shownIndices + row * width;
      const int from = static_cast<int>(std::mismatch(now, now + width, before).first - now);
      if (from == width) continue;
      int to = width - 1;
      while (now[to] == before[to]) --to;
      left = std::min(left, from);
      right = std::max(right, to);
    }
    if (right < left) left = right = 0;
  }
  std::copy(indices + first * width, indices + (last + 1) * width, shownIndices + first * width);
  if (!sameColours) {
    std::copy(colours, colours + 256, shownColours);
    for (int i = 0; i < 256; ++i) {
      const uint32_t c = colours[i];
      canvasColours[i] = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    }
  }
  shownWidth = width;
  shownHeight = height;
  const int rows = last - first + 1;
  PresentPicture(shownIndices, width, height, first, rows, shownColours, !sameColours, left,
                 rows > 0 ? right - left + 1 : 0);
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
  PictureChanged();
}

void PresentIfDue() {
  if (Now() - lastPresent >= FramePeriod) PresentIfChanged();
}

}  // namespace web

// For the page: the retraces so far, and the mode shown.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t kr_retraces() { return web::retraces; }
extern "C" EMSCRIPTEN_KEEPALIVE int kr_graphics_mode() { return web::InGraphicsMode(); }

// For a 2D canvas: a rectangle of the picture shown, as its RGBA pixels row by row (null
// when the rectangle is not inside the picture). Valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const uint32_t* kr_canvas_pixels(int x, int y, int width,
                                                                 int height) {
  const int shownWidth = web::shownWidth;
  if (x < 0 || y < 0 || width < 0 || height < 0 || x > shownWidth - width ||
      y > web::shownHeight - height)
    return nullptr;
  uint32_t* out = web::canvasPixels;
  for (int row = y; row < y + height; ++row) {
    const uint8_t* in = web::shownIndices + row * shownWidth + x;
    for (int column = 0; column < width; ++column) *out++ = web::canvasColours[in[column]];
  }
  return web::canvasPixels;
}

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
// up on the frames it missed (only on those a still picture slept over).
void WaitRetrace() {
  web::SleepToRetrace();
  ++web::retraces;
  web::MouseFrameEnded();
  web::PresentIfChanged();
}
