// The INT 33h mouse driver: host motion in relative mode moves the driver's position by as
// many game pixels as the pointer would have crossed on the screen.
#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "platform/sdl/backend.h"

namespace sdl {
namespace {

constexpr uint16_t DriverPresent = 0xFFFF;
constexpr int MaxX = ScreenWidth - 1;
constexpr int MaxY = ScreenHeight - 1;
constexpr uint16_t LeftBit = 1;
constexpr uint16_t RightBit = 2;
constexpr double StatusPollGap = 0.1;  // seconds

int x = ScreenWidth / 2, y = ScreenHeight / 2;
double restX = 0, restY = 0;  // motion of less than a game pixel, kept for the next
uint16_t buttons = 0;
// Presses not yet reported by a status read, perhaps released already; and those of them
// that a read has reported since the last poll, which the next poll forgets. So a click
// whose press and release arrive in one poll still reads as down until the next poll.
uint16_t unreadPresses = 0;
uint16_t reportedPresses = 0;
bool released = false;  // by Ctrl+F10, until a click in the window
bool captured = false;

// Recorded as the driver keeps them; motion follows the screen, not the mickeys.
uint16_t ratioH = 8, ratioV = 16;
uint16_t threshold = 64, vertical = 50;

int Step(double& rest, double by) {
  rest += by;
  const double whole = std::trunc(rest);
  rest -= whole;
  return static_cast<int>(whole);
}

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

void HandleMouseMotion(const SDL_MouseMotionEvent& motion) {
  if (!captured) return;
  x = std::clamp(x + Step(restX, motion.xrel / PointsPerPixelAcross(ScreenWidth)), 0, MaxX);
  y = std::clamp(y + Step(restY, motion.yrel / PointsPerPixelDown(ScreenHeight)), 0, MaxY);
}

void HandleMouseButton(const SDL_MouseButtonEvent& button) {
  const bool down = button.type == SDL_MOUSEBUTTONDOWN;
  if (down && released && InGraphicsMode()) {
    // The click that takes the mouse back is not the game's.
    released = false;
    UpdateMouseCapture();
    return;
  }
  const uint16_t bit = button.button == SDL_BUTTON_LEFT    ? LeftBit
                       : button.button == SDL_BUTTON_RIGHT ? RightBit
                                                           : 0;
  buttons = down ? buttons | bit : buttons & ~bit;
  if (down) {
    unreadPresses |= bit;
    reportedPresses &= ~bit;
  }
}

void ForgetReportedPresses() {
  unreadPresses &= ~reportedPresses;
  reportedPresses = 0;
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
  const uint16_t buttons = sdl::buttons | sdl::unreadPresses;
  sdl::reportedPresses |= sdl::unreadPresses;
  return {static_cast<uint16_t>(sdl::x), static_cast<uint16_t>(sdl::y), buttons};
}

void MouseDriverSetPosition(uint16_t x, uint16_t y) {
  sdl::x = std::min<int>(x, sdl::MaxX);
  sdl::y = std::min<int>(y, sdl::MaxY);
  sdl::restX = sdl::restY = 0;
}

void MouseDriverSetRatio(uint16_t horizontal, uint16_t vertical) {
  sdl::ratioH = horizontal;
  sdl::ratioV = vertical;
}

void MouseDriverSetSensitivity(uint16_t threshold, uint16_t vertical) {
  sdl::threshold = threshold;
  sdl::vertical = vertical;
}
