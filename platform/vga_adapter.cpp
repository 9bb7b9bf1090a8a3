#include "platform/vga_adapter.h"

#include <cstring>

namespace {

// Compared eight bytes at a time: WebAssembly's libc compares byte by byte, and the browser
// backend compares the whole plane at every retrace.
bool SameBytes(const uint8_t* a, const uint8_t* b, size_t size) {
  size_t at = 0;
  for (; at + sizeof(uint64_t) <= size; at += sizeof(uint64_t)) {
    uint64_t x, y;
    std::memcpy(&x, a + at, sizeof x);
    std::memcpy(&y, b + at, sizeof y);
    if (x != y) return false;
  }
  return std::memcmp(a + at, b + at, size - at) == 0;
}

}  // namespace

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
  return mode_ == other.mode_ && SameBytes(plane_, other.plane_, PlaneSize) &&
         std::memcmp(colours_, other.colours_, sizeof colours_) == 0;
}
