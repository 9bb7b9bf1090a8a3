// icons OUTDIR: the desktop icon in the hicolor sizes, as OUTDIR/<size>x<size>/apps/kivirivi.png.
// Drawn with the default data's own palette and marks at 16 and 32 pixels, then widened
// by whole factors, so that every size keeps sharp pixels.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/makedata/emblems.h"
#include "tools/makedata/house_palette.h"
#include "tools/makedata/picture.h"

namespace {

using makedata::Picture;

// Room around the icon for the marks' shadows and outlines.
constexpr int Margin = 8;

// A corner of the board: four cells, a cross and a nought on the diagonal.
Picture DrawIcon(int size) {
  using namespace makedata;
  Picture picture;
  const int last = Margin + size - 1, middle = Margin + size / 2;
  FillRect(picture, {Margin, Margin, last, last}, Sand.At(9));
  FillRect(picture, {middle - size / 32, Margin, middle, last}, Black);
  FillRect(picture, {Margin, middle - size / 32, last, middle}, Black);
  const int radius = std::max(3, size * 5 / 32);
  DrawCrossEmblem(picture, Margin + size / 4, Margin + size / 4, radius);
  DrawNoughtEmblem(picture, Margin + size * 3 / 4, Margin + size * 3 / 4, radius);
  DrawBevel(picture, {Margin, Margin, last, last}, size / 16, Sand.At(14), Sand.At(3));
  return picture;
}

bool WritePng(const std::string& path, const Picture& picture, int size, int factor) {
  const makedata::Palette& palette = makedata::HousePalette();
  const int side = size * factor;
  std::vector<uint8_t> rgb(static_cast<std::size_t>(side) * side * 3);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const DacColour c = palette[picture.At(Margin + x / factor, Margin + y / factor)];
      uint8_t* out = &rgb[(static_cast<std::size_t>(y) * side + x) * 3];
      out[0] = static_cast<uint8_t>(c.Red * 255 / 63);
      out[1] = static_cast<uint8_t>(c.Green * 255 / 63);
      out[2] = static_cast<uint8_t>(c.Blue * 255 / 63);
    }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(side);
  image.height = static_cast<png_uint_32>(side);
  image.format = PNG_FORMAT_RGB;
  const bool written =
      png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), side * 3, nullptr) != 0;
  png_image_free(&image);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: icons OUTDIR\n");
    return 2;
  }
  const Picture small = DrawIcon(16), large = DrawIcon(32);
  struct Size {
    int Side;
    const Picture& Art;
    int ArtSize;
  };
  const Size sizes[] = {{16, small, 16},  {32, large, 32},  {48, small, 16},
                        {64, large, 32}, {128, large, 32}, {256, large, 32}};
  for (const Size& s : sizes) {
    const std::string side = std::to_string(s.Side);
    const auto folder = std::filesystem::path(argv[1]) / (side + "x" + side) / "apps";
    std::filesystem::create_directories(folder);
    if (!WritePng((folder / "kivirivi.png").string(), s.Art, s.ArtSize, s.Side / s.ArtSize)) {
      std::fprintf(stderr, "icons: cannot write %s\n", (folder / "kivirivi.png").c_str());
      return 1;
    }
  }
  return 0;
}
