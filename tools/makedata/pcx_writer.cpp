#include "tools/makedata/pcx_writer.h"

namespace makedata {

namespace {

// 6-bit levels to 8 bits so that the loader's shift by two gives them back exactly.
uint8_t EightBitLevel(uint8_t level) { return static_cast<uint8_t>((level * 255 + 31) / 63); }

}  // namespace

std::vector<uint8_t> EncodePcx(const Picture& picture, const Palette& palette) {
  PcxPicture pcx;
  pcx.Ymax = ScreenHeight - 1;
  pcx.BytesPerLine = ScreenWidth;
  pcx.HorizontalDpi = 320;  // as mode 13h pictures usually say
  pcx.VerticalDpi = 200;
  pcx.PaletteInfo = 1;  // colour
  pcx.Encoded = EncodePcxRows(picture.Pixels.data(), ScreenWidth, ScreenHeight);
  pcx.ColourTable.clear();
  for (const DacColour& c : palette) {
    pcx.ColourTable.push_back(EightBitLevel(c.Red));
    pcx.ColourTable.push_back(EightBitLevel(c.Green));
    pcx.ColourTable.push_back(EightBitLevel(c.Blue));
  }
  return PcxBytes(pcx);
}

}  // namespace makedata
