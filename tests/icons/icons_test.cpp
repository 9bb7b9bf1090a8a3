// Every size of the desktop icon shows a board corner with a cross and a nought that read as
// such: the cross an X (its corners and centre blue, the middles of its sides not), the
// nought a ring (round, with the board showing through its hole), and no dark smear beside
// either beyond a thin outline.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Rgb {
  int R, G, B;
};

struct Icon {
  int Side = 0;
  std::vector<Rgb> Pixels;
  Rgb At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Side + x]; }
};

Icon ReadIcon(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Icon icon;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return icon;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (image.width != image.height ||
      !png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&image);
    return icon;
  }
  icon.Side = static_cast<int>(image.width);
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
    icon.Pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
  return icon;
}

bool Blue(Rgb c) { return c.B > c.R + 60 && c.B > c.G + 20; }
bool Green(Rgb c) { return c.G > c.R + 60 && c.G > c.B + 60; }
bool Dark(Rgb c) { return std::max({c.R, c.G, c.B}) < 48; }

struct Box {
  int Left, Top, Right, Bottom;  // inclusive; Right < Left when nothing was found
  int CentreX() const { return (Left + Right) / 2; }
  int CentreY() const { return (Top + Bottom) / 2; }
};

// Where the pixels of a kind lie within a quarter of the icon.
template <typename Kind>
Box Find(const Icon& icon, int quarterX, int quarterY, Kind kind) {
  const int half = icon.Side / 2;
  Box box{icon.Side, icon.Side, -1, -1};
  for (int y = quarterY * half; y < (quarterY + 1) * half; ++y)
    for (int x = quarterX * half; x < (quarterX + 1) * half; ++x)
      if (kind(icon.At(x, y))) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        box.Right = std::max(box.Right, x);
        box.Bottom = std::max(box.Bottom, y);
      }
  return box;
}

// Whether the pixel lies on a grid line: a row or column dark from rim to rim.
bool OnGridLine(const Icon& icon, int x, int y) {
  bool row = true, column = true;
  for (int i = icon.Side / 8; i < icon.Side * 7 / 8; ++i) {
    row = row && Dark(icon.At(i, y));
    column = column && Dark(icon.At(x, i));
  }
  return row || column;
}

// Dark pixels near the mark, off the grid lines, that lie further than an outline's width
// from it.
template <typename Kind>
int DarkBesideTheOutline(const Icon& icon, const Box& mark, Kind kind, int outline) {
  int far = 0;
  for (int y = mark.Top - 2 * outline; y <= mark.Bottom + 2 * outline; ++y)
    for (int x = mark.Left - 2 * outline; x <= mark.Right + 2 * outline; ++x) {
      if (!Dark(icon.At(x, y)) || OnGridLine(icon, x, y)) continue;
      bool near = false;
      for (int ny = y - outline; ny <= y + outline && !near; ++ny)
        for (int nx = x - outline; nx <= x + outline && !near; ++nx)
          near = nx >= 0 && ny >= 0 && nx < icon.Side && ny < icon.Side && kind(icon.At(nx, ny));
      far += !near;
    }
  return far;
}

class DesktopIcons : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/kr-icons-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    ASSERT_EQ(std::system((std::string(ICONS_TOOL) + " " + folder_.string()).c_str()), 0);
  }
  static void TearDownTestSuite() { fs::remove_all(folder_); }
  static fs::path folder_;
};

fs::path DesktopIcons::folder_;

TEST_F(DesktopIcons, EverySizeShowsACrossAndANought) {
  for (int side : {16, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(side);
    const Icon icon = ReadIcon(folder_ / (std::to_string(side) + "x" + std::to_string(side)) /
                               "apps" / "kivirivi.png");
    ASSERT_EQ(icon.Side, side);
    const int outline = std::max(1, side / 32);  // one pixel of the art

    // The cross in the top left cell: a square X, the same across either diagonal.
    const Box cross = Find(icon, 0, 0, Blue);
    ASSERT_GE(cross.Right - cross.Left, side / 8) << "no cross";
    EXPECT_EQ(cross.Right - cross.Left, cross.Bottom - cross.Top);
    for (const auto& [x, y] : {std::pair{cross.Left, cross.Top},
                               {cross.Right, cross.Top},
                               {cross.Left, cross.Bottom},
                               {cross.Right, cross.Bottom},
                               {cross.CentreX(), cross.CentreY()}})
      EXPECT_TRUE(Blue(icon.At(x, y)))
          << "the cross misses its corner or centre at " << x << ", " << y;
    for (const auto& [x, y] : {std::pair{cross.CentreX(), cross.Top},
                               {cross.CentreX(), cross.Bottom},
                               {cross.Left, cross.CentreY()},
                               {cross.Right, cross.CentreY()}})
      EXPECT_FALSE(Blue(icon.At(x, y)))
          << "the cross is filled at the middle of a side, " << x << ", " << y;
    int asymmetric = 0;
    for (int y = cross.Top; y <= cross.Bottom; ++y)
      for (int x = cross.Left; x <= cross.Right; ++x)
        asymmetric += Blue(icon.At(x, y)) !=
                      Blue(icon.At(cross.Left + y - cross.Top, cross.Top + x - cross.Left));
    EXPECT_EQ(asymmetric, 0);
    EXPECT_EQ(DarkBesideTheOutline(icon, cross, Blue, outline), 0) << "a dark smear by the cross";

    // The nought in the bottom right cell: a ring through the middles of its sides, round at
    // the corners, the board in its hole.
    const Box nought = Find(icon, 1, 1, Green);
    ASSERT_GE(nought.Right - nought.Left, side / 8) << "no nought";
    EXPECT_EQ(nought.Right - nought.Left, nought.Bottom - nought.Top);
    for (const auto& [x, y] : {std::pair{nought.Left, nought.Top},
                               {nought.Right, nought.Top},
                               {nought.Left, nought.Bottom},
                               {nought.Right, nought.Bottom}})
      EXPECT_FALSE(Green(icon.At(x, y))) << "the nought is square at " << x << ", " << y;
    const Rgb hole = icon.At(nought.CentreX(), nought.CentreY());
    EXPECT_FALSE(Green(hole) || Dark(hole)) << "the nought has no hole";
    for (const auto& [x, y] : {std::pair{nought.CentreX(), nought.Top},
                               {nought.CentreX(), nought.Bottom},
                               {nought.Left, nought.CentreY()},
                               {nought.Right, nought.CentreY()}})
      EXPECT_TRUE(Green(icon.At(x, y))) << "the ring is open at " << x << ", " << y;
    EXPECT_EQ(DarkBesideTheOutline(icon, nought, Green, outline), 0)
        << "a dark smear by the nought";
  }
}

}  // namespace
