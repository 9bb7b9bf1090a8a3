// The INT 33h mouse driver, moved and clicked by the test.
#include "platform/scripted/machine.h"
#include "platform/scripted/scripted.h"

namespace scripted {
namespace {

constexpr uint16_t DriverPresent = 0xFFFF;

bool present = true;
MouseStatus status{};
MouseDriverSettings settings{};

}  // namespace

void ResetMouse() {
  present = true;
  status = {};
  settings = {};
}

void SetMouse(int x, int y) {
  status.X = static_cast<uint16_t>(x);
  status.Y = static_cast<uint16_t>(y);
}

void SetButtons(uint16_t buttons) { status.Buttons = buttons; }
void SetMouseDriverPresent(bool isPresent) { present = isPresent; }
MouseDriverSettings MouseSettings() { return settings; }

}  // namespace scripted

uint16_t MouseDriverReset() {
  ++scripted::settings.ResetCalls;
  return scripted::present ? scripted::DriverPresent : 0;
}

uint16_t MouseDriverSoftwareReset() {
  ++scripted::settings.SoftwareResetCalls;
  return scripted::present ? scripted::DriverPresent : 0;
}

// Without a driver the interrupt does nothing: the game then reads zeros.
MouseStatus MouseDriverStatus() { return scripted::present ? scripted::status : MouseStatus{}; }

void MouseDriverSetPosition(uint16_t x, uint16_t y) {
  if (scripted::present) scripted::SetMouse(x, y);
}

void MouseDriverSetRatio(uint16_t horizontal, uint16_t vertical) {
  scripted::settings.RatioH = horizontal;
  scripted::settings.RatioV = vertical;
}

void MouseDriverSetSensitivity(uint16_t threshold, uint16_t vertical) {
  scripted::settings.Threshold = threshold;
  scripted::settings.Vertical = vertical;
}
