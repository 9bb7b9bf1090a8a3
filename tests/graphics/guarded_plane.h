// A 64000-byte plane between two guard bands, so a test can see any store outside it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

class GuardedPlane {
 public:
  static constexpr int Guard = 4096;
  static constexpr uint8_t GuardByte = 0xA5;

  explicit GuardedPlane(uint8_t fill = 0) : bytes_(Guard + PlaneSize + Guard, GuardByte) {
    for (int i = 0; i < PlaneSize; ++i) Plane()[i] = fill;
  }

  uint8_t* Plane() { return bytes_.data() + Guard; }
  uint8_t At(int x, int y) { return Plane()[y * ScreenWidth + x]; }

  bool GuardsIntact() const {
    for (int i = 0; i < Guard; ++i)
      if (bytes_[i] != GuardByte || bytes_[Guard + PlaneSize + i] != GuardByte) return false;
    return true;
  }

 private:
  std::vector<uint8_t> bytes_;
};
