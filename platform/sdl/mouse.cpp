// The INT 33h mouse driver: host motion in relative mode moves the driver's position by as
// many game pixels as the pointer would have crossed on the screen.
#include "platform/mouse_driver_state.h"
#include "platform/platform.h"
#include "platform/sdl/backend.h"

namespace sdl {
namespace {

constexpr uint16_t DriverPresent = 0xFFFF;
constexpr double StatusPollGap = 0.1;  // seconds

MouseDriverState driver;
bool released = false;  // by Ctrl+F10, until a click in the window
bool captured = false;

}  // namespace

void UpdateMouseCapture() {
  const bool wanted = InGraphicsMode() && !released && WindowHasFocus();
  if (wanted == captured) return;
  captured = wanted;
  SDL_SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE);
}

void ReleaseMouse() {
  released = true;
  UpdateMouseCapture();
}

void MouseFrameEnded() { driver.FrameEnded(); }

void HandleMouseMotion(const SDL_MouseMotionEvent& motion) {
  if (!captured) return;
  driver.Move(motion.xrel / PointsPerPixelAcross(ScreenWidth),
              motion.yrel / PointsPerPixelDown(ScreenHeight));
}

void HandleMouseButton(const SDL_MouseButtonEvent& button) {
  const bool down = button.type == SDL_MOUSEBUTTONDOWN;
  if (down && released && InGraphicsMode()) {
    // The click that takes the mouse back is not the game's.
    released = false;
    UpdateMouseCapture();
    return;
  }
  const uint16_t bit = button.button == SDL_BUTTON_LEFT    ? MouseDriverState::LeftBit
                       : button.button == SDL_BUTTON_RIGHT ? MouseDriverState::RightBit
                                                           : 0;
  if (down)
    driver.Press(bit);
  else
    driver.Release(bit);
}

}  // namespace sdl

uint16_t MouseDriverReset() { return sdl::DriverPresent; }
uint16_t MouseDriverSoftwareReset() { return sdl::DriverPresent; }

MouseStatus MouseDriverStatus() {
  // The retrace and the key polls handle events every pass; a read polls only for a loop
  // that does nothing else. Else a click polled between the button tests and the pointer's
  // reads, as on a loaded machine, would be reported to the pointer's reads alone.
  sdl::PumpEventsUnlessPolledWithin(sdl::StatusPollGap);
  sdl::PresentIfDue();
  return sdl::driver.Status();
}

void MouseDriverSetPosition(uint16_t x, uint16_t y) { sdl::driver.SetPosition(x, y); }

// Motion follows the screen, not the mickeys, so the ratio and the sensitivity change nothing.
void MouseDriverSetRatio(uint16_t, uint16_t) {}
void MouseDriverSetSensitivity(uint16_t, uint16_t) {}
