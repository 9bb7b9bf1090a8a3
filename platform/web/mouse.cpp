// The INT 33h mouse driver under the page's Pointer Lock: relative motion in CSS pixels
// moves the driver's position by as many game pixels as the pointer would have crossed on
// the canvas. The page locks the pointer; the click that takes it is not the game's.
#include <emscripten.h>

#include "platform/mouse_driver_state.h"
#include "platform/platform.h"
#include "platform/web/backend.h"

namespace web {
namespace {

constexpr uint16_t DriverPresent = 0xFFFF;
constexpr int LeftButton = 0;  // MouseEvent.button
constexpr int RightButton = 2;

MouseDriverState driver;

}  // namespace

void MouseFrameEnded() { driver.FrameEnded(); }

}  // namespace web

// Motion while the pointer is locked; the canvas's shown size in CSS pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void kr_mouse_motion(double dx, double dy, double shownWidth,
                                                     double shownHeight) {
  if (shownWidth <= 0 || shownHeight <= 0) return;
  web::driver.Move(dx / (shownWidth / ScreenWidth), dy / (shownHeight / ScreenHeight));
}

extern "C" EMSCRIPTEN_KEEPALIVE void kr_mouse_button(int button, int down) {
  const uint16_t bit = button == web::LeftButton    ? MouseDriverState::LeftBit
                       : button == web::RightButton ? MouseDriverState::RightBit
                                                    : 0;
  if (down)
    web::driver.Press(bit);
  else
    web::driver.Release(bit);
}

// For the page's tests: the driver's position as the game reads it.
extern "C" EMSCRIPTEN_KEEPALIVE int kr_mouse_x() { return web::driver.X(); }
extern "C" EMSCRIPTEN_KEEPALIVE int kr_mouse_y() { return web::driver.Y(); }

uint16_t MouseDriverReset() { return web::DriverPresent; }
uint16_t MouseDriverSoftwareReset() { return web::DriverPresent; }

MouseStatus MouseDriverStatus() {
  web::PresentIfDue();
  return web::driver.Status();
}

void MouseDriverSetPosition(uint16_t x, uint16_t y) { web::driver.SetPosition(x, y); }

// Recorded by the driver; motion follows the canvas, not the mickeys.
void MouseDriverSetRatio(uint16_t, uint16_t) {}
void MouseDriverSetSensitivity(uint16_t, uint16_t) {}
