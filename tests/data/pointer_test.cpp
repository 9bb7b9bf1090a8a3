#include <gtest/gtest.h>

#include <vector>

#include "platform/scripted/scripted.h"
#include "pointer/mouse.h"
#include "tests/data/data_files.h"
#include "tools/makedata/data_set.h"
#include "tools/makedata/house_palette.h"
#include "tools/makedata/pointer_arrow.h"

namespace {

std::vector<uint8_t> ShippedPointer() {
  for (const makedata::DataFile& file : makedata::DataSet())
    if (file.Name == "mouse.crs") return file.Generate();
  return {};
}

TEST(ShippedPointer, GameReadsTheArrowColumnByColumn) {
  scripted::Reset();
  const std::vector<uint8_t> file = ShippedPointer();
  ASSERT_EQ(file.size(), 160u);
  WriteTestFile("mouse.crs", file);
  StartMouse();
  const makedata::PointerPixels arrow = makedata::PointerArrow();
  for (int column = 0; column < 10; ++column)
    for (int row = 0; row < 16; ++row)
      EXPECT_EQ(PointerBitmap[column][row], arrow[column][row]) << column << ", " << row;
}

// A white body inside a black outline reads on every background; its tip is the hot spot.
TEST(ShippedPointer, IsAnOutlinedArrowWithItsTipAtTheHotSpot) {
  const makedata::PointerPixels arrow = makedata::PointerArrow();
  auto at = [&](int c, int r) {
    return c < 0 || r < 0 || c >= 10 || r >= 16 ? TransparentPixel : arrow[c][r];
  };
  EXPECT_NE(at(0, 0), TransparentPixel);
  int body = 0;
  for (int c = 0; c < 10; ++c)
    for (int r = 0; r < 16; ++r) {
      const uint8_t p = at(c, r);
      EXPECT_TRUE(p == makedata::Black || p == makedata::White || p == TransparentPixel);
      if (p != makedata::White) continue;
      ++body;
      for (auto [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
        EXPECT_NE(at(c + dc, r + dr), TransparentPixel) << "body open at " << c << ", " << r;
    }
  EXPECT_GT(body, 30);
  // Wider towards the bottom of the head, as an arrow is: row 9 spans all ten columns.
  for (int c = 0; c < 10; ++c) EXPECT_NE(at(c, 9), TransparentPixel);
}

}  // namespace
