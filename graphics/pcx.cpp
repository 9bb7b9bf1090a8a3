#include "graphics/pcx.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "config/config.h"

namespace {

constexpr std::size_t HeaderSize = 128;
constexpr std::size_t YminField = 6;
constexpr std::size_t YmaxField = 10;
constexpr std::size_t BytesPerLineField = 66;
constexpr std::size_t ColourTableSize = 768;
constexpr std::size_t TrailerSize = 1 + ColourTableSize;  // marker and colour table
constexpr std::size_t SmallestFile = HeaderSize + TrailerSize;
constexpr uint8_t PaletteMarker = 12;
constexpr uint8_t RunFlags = 0xC0;
constexpr uint8_t RunLengthMask = 0x3F;

uint16_t Word(const std::vector<uint8_t>& bytes, std::size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Without a marker the file has no table of its own, and the adapter keeps the one it has.
void LoadColourTable(const std::vector<uint8_t>& file) {
  const std::size_t marker = file.size() - TrailerSize;
  if (file[marker] != PaletteMarker) return;
  uint8_t levels[ColourTableSize];
  for (std::size_t i = 0; i < ColourTableSize; ++i) levels[i] = file[marker + 1 + i] >> 2;
  LoadDacBlock(levels);
}

// Rows are not re-aligned: a run may carry past BytesPerLine and the next row starts where
// it ended. Decoding stops at the end of the data or of the plane, whichever comes first.
void Decode(const std::vector<uint8_t>& file, bool overlay, Surface destination) {
  const uint8_t* in = file.data() + HeaderSize;
  const uint8_t* const inEnd = file.data() + file.size() - TrailerSize;
  uint8_t* out = destination;
  uint8_t* const outEnd = destination + PlaneSize;
  const int rows = Word(file, YmaxField) - Word(file, YminField) + 1;
  const unsigned bytesPerLine = Word(file, BytesPerLineField);
  for (int row = 0; row < rows; ++row) {
    unsigned count = 0;
    while (count < bytesPerLine) {
      if (in == inEnd || out == outEnd) return;
      uint8_t value = *in++;
      if ((value & RunFlags) != RunFlags) {
        if (!overlay || value != 0) *out = value;
        ++out;
        ++count;
        continue;
      }
      if (in == inEnd) return;
      const unsigned n = value & RunLengthMask;
      value = *in++;
      const std::size_t stored = std::min<std::size_t>(n, outEnd - out);
      if (!overlay || value != 0) std::memset(out, value, stored);
      out += stored;
      if (stored < n) return;
      count += n;
    }
  }
}

void Load(const ShortText& fileName, bool overlay, Surface destination) {
  std::vector<uint8_t> file;
  if (!ReadWholeFile(fileName, file, PictureFileLimit)) FileErrorExit(fileName);
  DrawPcx(file, fileName, overlay, destination);
}

}  // namespace

void DrawPcx(const std::vector<uint8_t>& file, const ShortText& fileName, bool overlay,
             Surface destination) {
  if (file.size() < SmallestFile) ErrorExit(fileName.Utf8() + ": file too short");
  LoadColourTable(file);
  Decode(file, overlay, destination);
}

void LoadPcx(const ShortText& fileName, Surface destination) { Load(fileName, false, destination); }

void LoadPcxOverlay(const ShortText& fileName, Surface destination) {
  Load(fileName, true, destination);
}
