#include "tools/makedata/pcx_writer.h"

namespace makedata {

namespace {

constexpr int HeaderSize = 128;
constexpr int MaxRun = 63;
constexpr uint8_t RunFlag = 0xC0;
constexpr uint8_t PaletteMarker = 12;

void PutWord(std::vector<uint8_t>& out, int offset, int value) {
  out[offset] = static_cast<uint8_t>(value & 0xFF);
  out[offset + 1] = static_cast<uint8_t>(value >> 8);
}

std::vector<uint8_t> Header() {
  std::vector<uint8_t> h(HeaderSize, 0);
  h[0] = 10;  // manufacturer: ZSoft
  h[1] = 5;   // version with a 256-colour table
  h[2] = 1;   // run-length encoding
  h[3] = 8;   // bits per pixel
  PutWord(h, 8, ScreenWidth - 1);    // Xmax
  PutWord(h, 10, ScreenHeight - 1);  // Ymax
  PutWord(h, 12, 320);               // resolution, as mode 13h pictures usually say
  PutWord(h, 14, 200);
  h[65] = 1;                          // planes
  PutWord(h, 66, ScreenWidth);        // BytesPerLine
  PutWord(h, 68, 1);                  // colour palette
  return h;
}

// Runs stay within a row, as readers that decode row by row expect.
void EncodeRow(const uint8_t* row, std::vector<uint8_t>& out) {
  for (int x = 0; x < ScreenWidth;) {
    const uint8_t value = row[x];
    int run = 1;
    while (x + run < ScreenWidth && run < MaxRun && row[x + run] == value) ++run;
    if (run > 1 || value >= RunFlag) out.push_back(static_cast<uint8_t>(RunFlag | run));
    out.push_back(value);
    x += run;
  }
}

// 6-bit levels to 8 bits so that the loader's shift by two gives them back exactly.
uint8_t EightBitLevel(uint8_t level) { return static_cast<uint8_t>((level * 255 + 31) / 63); }

}  // namespace

std::vector<uint8_t> EncodePcx(const Picture& picture, const Palette& palette) {
  std::vector<uint8_t> out = Header();
  for (int y = 0; y < ScreenHeight; ++y) EncodeRow(&picture.Pixels[y * ScreenWidth], out);
  out.push_back(PaletteMarker);
  for (const DacColour& c : palette) {
    out.push_back(EightBitLevel(c.Red));
    out.push_back(EightBitLevel(c.Green));
    out.push_back(EightBitLevel(c.Blue));
  }
  return out;
}

}  // namespace makedata
