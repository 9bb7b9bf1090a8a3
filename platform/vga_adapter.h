// The VGA adapter's own state as the backends keep it: the mode, the 320 x 200 plane of
// colour indices and the DAC's 256 colours of 6-bit components.
#pragma once

#include <cstdint>

#include "platform/platform.h"

class VgaAdapter {
 public:
  static constexpr uint8_t DacMask = 63;  // the DAC keeps 6 bits of each component

  // As the BIOS mode switch: the graphics mode starts on a cleared plane.
  void SetMode(uint8_t mode);
  uint8_t Mode() const { return mode_; }
  bool InGraphicsMode() const { return mode_ == GraphicsMode; }
  uint8_t* Plane() { return plane_; }
  const uint8_t* Plane() const { return plane_; }
  void SetColour(uint8_t index, DacColour colour);
  DacColour Colour(uint8_t index) const { return colours_[index]; }
  // 256 colours of red, green and blue.
  void LoadColours(const uint8_t* rgb768);
  // The colours as XRGB, each component widened to 8 bits so that 63 is full white.
  void XrgbColours(uint32_t* xrgb256) const;
  // The same mode, plane and colours.
  bool SameAs(const VgaAdapter& other) const;

 private:
  uint8_t mode_ = TextMode;
  uint8_t plane_[PlaneSize] = {};
  DacColour colours_[256] = {};
};
