// The mouse pointer of "mouse.crs": a white arrow with a black outline, 10 x 16 pixels.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace makedata {

constexpr int PointerColumns = 10;
constexpr int PointerRows = 16;
constexpr uint8_t PointerTransparent = 255;

using PointerPixels =
    std::array<std::array<uint8_t, PointerRows>, PointerColumns>;  // [column][row]

PointerPixels PointerArrow();
// 160 bytes, column by column, as the game reads them.
std::vector<uint8_t> EncodePointer(const PointerPixels& pixels);

}  // namespace makedata
