// Writes a picture as a 256-colour PCX file: version 5, one 8-bit plane, run-length
// encoded rows of 320 bytes, and the colour table after the marker byte 12.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/makedata/house_palette.h"
#include "tools/makedata/picture.h"

namespace makedata {

std::vector<uint8_t> EncodePcx(const Picture& picture, const Palette& palette);

}  // namespace makedata
