// The INT 33h mouse driver under the page's Pointer Lock: relative motion in CSS pixels
// moves the driver's position by as many game pixels as the pointer would have crossed on
// the canvas. The page locks the pointer; the click that takes it is not the game's.
// A tap on a touch screen moves the position to where it landed and clicks there.
#include <emscripten.h>

#include <algorithm>

#include "platform/mouse_driver_state.h"
#include "platform/platform.h"
#include "platform/web/backend.h"

namespace web {
namespace {

constexpr uint16_t DriverPresent = 0xFFFF;
constexpr int LeftButton = 0;  // MouseEvent.button
constexpr int RightButton = 2;

// The game reads the mouse in every pass of play and never in the menu: while it has read
// it within these frames, the page may take the pointer and taps are clicks.
constexpr int InUseFrames = 3;

MouseDriverState driver;
int framesSinceRead = InUseFrames + 1;
// A tap's click waits until the game has read the position it moved to: a held button
// places on the cell the game found in its previous pass.
bool tapPending = false;
bool readSinceTap = false;

bool InUse() { return framesSinceRead <= InUseFrames; }

}  // namespace

void MouseFrameEnded() {
  if (tapPending && readSinceTap) {
    driver.Press(MouseDriverState::LeftBit);
    driver.Release(MouseDriverState::LeftBit);
    tapPending = false;
  }
  driver.FrameEnded();
  if (framesSinceRead <= InUseFrames) ++framesSinceRead;
}

}  // namespace web

// Motion while the pointer is locked; the canvas's shown size in CSS pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void kr_mouse_motion(double dx, double dy, double shownWidth,
                                                     double shownHeight) {
  if (shownWidth <= 0 || shownHeight <= 0) return;
  web::driver.Move(dx / (shownWidth / ScreenWidth), dy / (shownHeight / ScreenHeight));
  web::Arrived();
}

extern "C" EMSCRIPTEN_KEEPALIVE void kr_mouse_button(int button, int down) {
  const uint16_t bit = button == web::LeftButton    ? MouseDriverState::LeftBit
                       : button == web::RightButton ? MouseDriverState::RightBit
                                                    : 0;
  if (down)
    web::driver.Press(bit);
  else
    web::driver.Release(bit);
  web::Arrived();
}

// A tap at a point of the canvas, in CSS pixels of its shown size; taken only while the
// game reads the mouse.
extern "C" EMSCRIPTEN_KEEPALIVE int kr_mouse_tap(double x, double y, double shownWidth,
                                                 double shownHeight) {
  if (!web::InUse() || shownWidth <= 0 || shownHeight <= 0) return 0;
  const auto toPixel = [](double at, double shown, int pixels) {
    return static_cast<uint16_t>(std::clamp(at * pixels / shown, 0.0, pixels - 1.0));
  };
  web::driver.SetPosition(toPixel(x, shownWidth, ScreenWidth),
                          toPixel(y, shownHeight, ScreenHeight));
  web::tapPending = true;
  web::readSinceTap = false;
  web::Arrived();
  return 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE int kr_mouse_in_use() { return web::InUse(); }

// For the page's tests: the driver's position as the game reads it.
extern "C" EMSCRIPTEN_KEEPALIVE int kr_mouse_x() { return web::driver.X(); }
extern "C" EMSCRIPTEN_KEEPALIVE int kr_mouse_y() { return web::driver.Y(); }

uint16_t MouseDriverReset() { return web::DriverPresent; }
uint16_t MouseDriverSoftwareReset() { return web::DriverPresent; }

MouseStatus MouseDriverStatus() {
  web::PresentIfDue();
  web::framesSinceRead = 0;
  web::readSinceTap = true;
  return web::driver.Status();
}

void MouseDriverSetPosition(uint16_t x, uint16_t y) { web::driver.SetPosition(x, y); }

// Recorded by the driver; motion follows the canvas, not the mickeys.
void MouseDriverSetRatio(uint16_t, uint16_t) {}
void MouseDriverSetSensitivity(uint16_t, uint16_t) {}
