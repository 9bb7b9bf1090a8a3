#include "platform/vga_adapter.h"

#include <cstring>

void VgaAdapter::SetMode(uint8_t mode) {
  mode_ = mode;
  if (InGraphicsMode()) std::memset(plane_, 0, PlaneSize);
}

void VgaAdapter::SetColour(uint8_t index, DacColour colour) {
  colours_[index] = {static_cast<uint8_t>(colour.Red & DacMask),
                     static_cast<uint8_t>(colour.Green & DacMask),
                     static_cast<uint8_t>(colour.Blue & DacMask)};
}

void VgaAdapter::LoadColours(const uint8_t* rgb768) {
  for (int i = 0; i < 256; ++i)
    SetColour(static_cast<uint8_t>(i), {rgb768[3 * i], rgb768[3 * i + 1], rgb768[3 * i + 2]});
}

void VgaAdapter::XrgbColours(uint32_t* xrgb256) const {
  auto eight = [](uint8_t v) { return static_cast<uint32_t>((v << 2) | (v >> 4)); };
  for (int i = 0; i < 256; ++i) {
    const DacColour c = colours_[i];
    xrgb256[i] = eight(c.Red) << 16 | eight(c.Green) << 8 | eight(c.Blue);
  }
}

bool VgaAdapter::SameAs(const VgaAdapter& other) const {
  return mode_ == other.mode_ && std::memcmp(plane_, other.plane_, PlaneSize) == 0 &&
         std::memcmp(colours_, other.colours_, sizeof colours_) == 0;
}
