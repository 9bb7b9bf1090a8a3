// Writes 256-colour PCX files: version 5, one 8-bit plane, run-length encoded rows, and the
// colour table after the marker byte 12. The one writer of the default data, the tests and
// the benchmarks; the header's fields are open, so that a test can write a malformed picture.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/makedata/house_palette.h"
#include "tools/makedata/picture.h"

struct PcxPicture {
  uint16_t Ymin = 0, Ymax = 0, BytesPerLine = 320;
  uint16_t HorizontalDpi = 0, VerticalDpi = 0, PaletteInfo = 0;
  std::vector<uint8_t> Encoded;
  uint8_t Marker = 12;
  std::vector<uint8_t> ColourTable = std::vector<uint8_t>(768, 0);  // 8-bit levels
};

// Run-length encodes rows of width bytes: runs of up to 63 that stay within a row, and any
// byte of 192 or more as a run of one, since its top bits would read as a run count.
inline std::vector<uint8_t> EncodePcxRows(const uint8_t* pixels, int width, int rows) {
  constexpr int MaxRun = 63;
  constexpr uint8_t RunFlag = 0xC0;
  std::vector<uint8_t> out;
  for (int y = 0; y < rows; ++y) {
    const uint8_t* row = pixels + y * width;
    for (int x = 0; x < width;) {
      int n = 1;
      while (x + n < width && n < MaxRun && row[x + n] == row[x]) ++n;
      if (n > 1 || row[x] >= RunFlag) out.push_back(static_cast<uint8_t>(RunFlag | n));
      out.push_back(row[x]);
      x += n;
    }
  }
  return out;
}

inline std::vector<uint8_t> PcxBytes(const PcxPicture& picture) {
  std::vector<uint8_t> bytes(128, 0);
  auto word = [&](int at, uint16_t value) {
    bytes[static_cast<size_t>(at)] = value & 0xFF;
    bytes[static_cast<size_t>(at) + 1] = static_cast<uint8_t>(value >> 8);
  };
  bytes[0] = 10;  // manufacturer: ZSoft
  bytes[1] = 5;   // version with a 256-colour table
  bytes[2] = 1;   // run-length encoding
  bytes[3] = 8;   // bits per pixel
  word(6, picture.Ymin);
  word(8, static_cast<uint16_t>(picture.BytesPerLine - 1));  // Xmax
  word(10, picture.Ymax);
  word(12, picture.HorizontalDpi);
  word(14, picture.VerticalDpi);
  bytes[65] = 1;  // planes
  word(66, picture.BytesPerLine);
  word(68, picture.PaletteInfo);
  bytes.insert(bytes.end(), picture.Encoded.begin(), picture.Encoded.end());
  bytes.push_back(picture.Marker);
  bytes.insert(bytes.end(), picture.ColourTable.begin(), picture.ColourTable.end());
  return bytes;
}

namespace makedata {

// A whole 320 x 200 picture in the house colour table.
std::vector<uint8_t> EncodePcx(const Picture& picture, const Palette& palette);

}  // namespace makedata
