// The INT 33h driver's position and buttons as the backends with a real pointer keep them:
// host motion, already in game pixels, moves the position with its fractions kept, and a
// press is reported through the whole retrace in which the game first reads it, even when
// it was released before the game looked (the game reads each button with its own call).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/platform.h"

class MouseDriverState {
 public:
  static constexpr uint16_t LeftBit = 1;
  static constexpr uint16_t RightBit = 2;

  void Move(double pixelsAcross, double pixelsDown) {
    x_ = std::clamp(x_ + Step(restX_, pixelsAcross), 0, ScreenWidth - 1);
    y_ = std::clamp(y_ + Step(restY_, pixelsDown), 0, ScreenHeight - 1);
  }
  void SetPosition(uint16_t x, uint16_t y) {
    x_ = std::min<int>(x, ScreenWidth - 1);
    y_ = std::min<int>(y, ScreenHeight - 1);
    restX_ = restY_ = 0;
  }
  void Press(uint16_t bit) {
    held_ |= bit;
    unseen_ |= bit;
    readSincePress_ = false;
  }
  void Release(uint16_t bit) { held_ &= ~bit; }
  int X() const { return x_; }
  int Y() const { return y_; }
  // Function 3.
  MouseStatus Status() {
    readSincePress_ = true;
    return {static_cast<uint16_t>(x_), static_cast<uint16_t>(y_),
            static_cast<uint16_t>(held_ | unseen_)};
  }
  // At every retrace: a press that has been read is no longer kept.
  void FrameEnded() {
    if (readSincePress_) unseen_ = 0;
  }

 private:
  static int Step(double& rest, double by) {
    rest += by;
    const double whole = std::trunc(rest);
    rest -= whole;
    return static_cast<int>(whole);
  }

  int x_ = ScreenWidth / 2, y_ = ScreenHeight / 2;
  double restX_ = 0, restY_ = 0;  // motion of less than a game pixel, kept for the next
  uint16_t held_ = 0;
  uint16_t unseen_ = 0;  // pressed and perhaps released, not yet read in a whole frame
  bool readSincePress_ = false;
};
