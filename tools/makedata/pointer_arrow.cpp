/*
 * Builds the mouse pointer's arrow from a character drawing and flattens pointer pixels into
 * bytes. Both functions share a layout with the column as the first index, while the drawing is
 * written in rows.
 */
#include "tools/makedata/pointer_arrow.h"

#include "tools/makedata/house_palette.h"

namespace makedata {

namespace {

// X outline, o fill, . transparent; the hot spot is the top-left corner.
constexpr const char* ArrowRows[PointerRows] = {
    "X.........", "XX........", "XoX.......", "XooX......", "XoooX.....", "XooooX....",
    "XoooooX...", "XooooooX..", "XoooooooX.", "XooooooooX", "XoooooXXXX", "XooXooX...",
    "XoX.XooX..", "XX..XooX..", "X....XooX.", "......XX..",
};

}  // namespace

PointerPixels PointerArrow() {
  PointerPixels pixels{};
  for (int row = 0; row < PointerRows; ++row)
    for (int column = 0; column < PointerColumns; ++column) {
      const char c = ArrowRows[row][column];
      // The indices swap here, from row first to column first.
      pixels[column][row] = c == 'X' ? Black : c == 'o' ? White : PointerTransparent;
    }
  return pixels;
}

// Writes whole columns from left to right, each from top to bottom.
std::vector<uint8_t> EncodePointer(const PointerPixels& pixels) {
  std::vector<uint8_t> bytes;
  for (const auto& column : pixels) bytes.insert(bytes.end(), column.begin(), column.end());
  return bytes;
}

}  // namespace makedata
