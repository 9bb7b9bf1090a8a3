// icons OUTDIR: the desktop icon in the hicolor sizes, as OUTDIR/<size>x<size>/apps/kivirivi.png.
// A corner of the board in the default data's palette: four cells, a cross and a nought
// on the diagonal. The art is drawn for 16, 24 and 32 pixels, each with strokes, outline
// and shadow that its size can hold, then widened by whole factors (48 from 24, 64 to 256
// from 32), so that every size keeps sharp pixels.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/makedata/emblems.h"
#include "tools/makedata/house_palette.h"
#include "tools/makedata/picture.h"

namespace {

using makedata::Picture;
using makedata::Ramp;

// Inside a mark when the distance from the cell's centre (in pixels, signed as a shape's
// edge distance) is at most 0.
using Shape = std::function<double(double dx, double dy)>;

const uint8_t Outline = makedata::PanelDarks.At(0);
const uint8_t Shadow = makedata::Sand.At(4);

struct Cell {
  int Left, Top, Side;  // a square of art pixels
  double CentreX() const { return Left + (Side - 1) / 2.0; }
  double CentreY() const { return Top + (Side - 1) / 2.0; }
};

// The mark in the cell, lit from the top left. From 24 art pixels on it casts a soft shadow
// one pixel down and right, from 32 on it has a dark outline, neither inside a hole of the
// given radius; at 16 a stroke is a single pixel, and either would only thicken it.
void DrawMark(Picture& picture, const Cell& cell, const Shape& inside, double hole, Ramp shade,
              int artSize) {
  const bool shadowed = artSize >= 24, outlined = artSize >= 32;
  const double edge = outlined ? 1.0 : 0.0;
  const auto at = [&](int x, int y) { return inside(x - cell.CentreX(), y - cell.CentreY()); };
  for (int y = cell.Top; y < cell.Top + cell.Side; ++y)
    for (int x = cell.Left; x < cell.Left + cell.Side; ++x) {
      const bool inHole = std::hypot(x - cell.CentreX(), y - cell.CentreY()) < hole;
      if (shadowed && !inHole && at(x, y) > edge && at(x - 1, y - 1) <= edge)
        picture.At(x, y) = Shadow;
    }
  for (int y = cell.Top; y < cell.Top + cell.Side; ++y)
    for (int x = cell.Left; x < cell.Left + cell.Side; ++x) {
      const double d = at(x, y);
      const bool inHole = std::hypot(x - cell.CentreX(), y - cell.CentreY()) < hole;
      if (d <= 0) {
        const double toward = (x - cell.CentreX() + y - cell.CentreY()) / cell.Side;  // -1..1
        const int level =
            shadowed ? std::clamp(static_cast<int>(std::lround(11 - 5 * toward)), 4, 15) : 12;
        picture.At(x, y) = shade.At(level);
      } else if (d <= edge && !inHole) {
        picture.At(x, y) = Outline;
      }
    }
}

// Two diagonal bars inside a square of the given half side.
Shape Cross(double reach, double halfWidth) {
  return [=](double dx, double dy) {
    const double bar =
        std::min(std::fabs(dx - dy), std::fabs(dx + dy)) / std::sqrt(2.0) - halfWidth;
    return std::max(bar, std::max(std::fabs(dx), std::fabs(dy)) - reach);
  };
}

Shape Ring(double radius, double halfWidth) {
  return [=](double dx, double dy) { return std::fabs(std::hypot(dx, dy) - radius) - halfWidth; };
}

// Sand cells between a bevelled rim and a black cross of grid lines. An odd cell centres
// the cross on a pixel; the nought is as round in an even one.
Picture DrawIcon(int size) {
  using namespace makedata;
  Picture picture;
  const int bevel = std::max(1, size / 16), line = std::max(1, size / 16);
  const int inner = size - 2 * bevel - line;
  const int firstSide = (inner + 1) / 2, secondSide = inner / 2;
  const int middle = bevel + firstSide;  // the first column and row of the grid lines
  FillRect(picture, {0, 0, size - 1, size - 1}, Sand.At(9));
  FillRect(picture, {middle, 0, middle + line - 1, size - 1}, Black);
  FillRect(picture, {0, middle, size - 1, middle + line - 1}, Black);
  DrawBevel(picture, {0, 0, size - 1, size - 1}, bevel, Sand.At(14), Sand.At(3));
  // A pixel of sand around a mark, two where it has an outline.
  const int pad = size >= 32 ? 2 : 1;
  const Cell first{bevel, bevel, firstSide}, second{middle + line, middle + line, secondSide};
  const double crossReach = (firstSide - 1) / 2.0 - pad;
  DrawMark(picture, first, Cross(crossReach, std::max(0.5, crossReach * 0.22)), 0, CrossShade,
           size);
  // The ring's stroke: one pixel at 16, about a fifth of its reach above.
  const double ringReach = (secondSide - 1) / 2.0 - pad + 0.1;
  const double ringHalf = std::max(0.4, ringReach * 0.22);
  const double ringRadius = size >= 24 ? ringReach - ringHalf : ringReach;
  DrawMark(picture, second, Ring(ringRadius, ringHalf), ringRadius - ringHalf, NoughtShade, size);
  return picture;
}

bool WritePng(const std::string& path, const Picture& picture, int size, int factor) {
  const makedata::Palette& palette = makedata::HousePalette();
  const int side = size * factor;
  std::vector<uint8_t> rgb(static_cast<std::size_t>(side) * side * 3);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      const DacColour c = palette[picture.At(x / factor, y / factor)];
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
  const Picture small = DrawIcon(16), middle = DrawIcon(24), large = DrawIcon(32);
  struct Size {
    int Side;
    const Picture& Art;
    int ArtSize;
  };
  const Size sizes[] = {{16, small, 16}, {32, large, 32},  {48, middle, 24},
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
