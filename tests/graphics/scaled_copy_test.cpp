/*
 * Fills a source plane from a function of the coordinates, copies it with CopyScaled and reads
 * back which source pixel reached each destination pixel. The expected numbers follow from steps
 * in 128ths of a pixel: twice the truncated srcWidth * 64 / w across, and twice the truncated
 * srcHeight * 64 / (h - 1) down. Destination column c reads from c steps, but row r from r + 1
 * steps, and h - 1 rows are drawn. The tests pin these roundings along with the behaviour at the
 * edges of both planes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "graphics/surface.h"
#include "platform/scripted/scripted.h"
#include "tests/graphics/guarded_plane.h"

namespace {

constexpr uint8_t Untouched = 0xEE;

class ScaledCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scripted::Reset();
    InitGraphics();
  }

  // Fills the source from pixel(x, y) and copies it with the given arguments.
  void Scale(const std::function<uint8_t(int x, int y)>& pixel, int x, int y, int w, int h,
             int srcWidth, int srcHeight) {
    // Fills the whole plane, not just srcWidth by srcHeight, since some copies read beyond the
    // picture's last row.
    for (int sy = 0; sy < ScreenHeight; ++sy)
      for (int sx = 0; sx < ScreenWidth; ++sx)
        source.Plane()[sy * ScreenWidth + sx] = pixel(sx, sy);
    CopyScaled(x, y, w, h, srcWidth, srcHeight, source.Plane(), destination.Plane());
    EXPECT_TRUE(destination.GuardsIntact());
  }

  GuardedPlane source;
  // Not cleared between calls to Scale, so later copies in a test land on top of earlier ones.
  GuardedPlane destination{Untouched};
};

TEST_F(ScaledCopyTest, ShrinkDrawsOneRowFewerAndStartsOneStepIntoTheSource) {
  // The row step is 2 * (199 * 64 / 7) = 3638, or 28.4 rows. The seventh row reads 7 * 3638 / 128
  // = 198.95, cut to 198, where an exact step would reach 199.
  const std::vector<int> rows = {28, 56, 85, 113, 142, 170, 198};
  const std::vector<int> columns = {0, 26, 53, 79, 106, 133, 159, 186, 213, 239, 266, 293};
  std::vector<int> rowsSeen, columnsSeen(12, 0);

  Scale([](int, int y) { return y; }, 154, 96, 12, 8, 320, 199);
  for (int r = 0; r < 7; ++r) rowsSeen.push_back(destination.At(154, 96 + r));
  for (int r = 0; r < 7; ++r)
    for (int c = 0; c < 12; ++c) EXPECT_EQ(destination.At(154 + c, 96 + r), rows[r]);

  // A source column can exceed 255 and a pixel cannot, so two copies carry its high and low parts:
  // column 293 arrives as 1 and 37. The first loop assigns and the second adds its bits, so their
  // order matters.
  Scale([](int x, int) { return x >> 8; }, 154, 96, 12, 8, 320, 199);
  for (int c = 0; c < 12; ++c) columnsSeen[c] = destination.At(154 + c, 100) << 8;
  Scale([](int x, int) { return x & 0xFF; }, 154, 96, 12, 8, 320, 199);
  for (int c = 0; c < 12; ++c) columnsSeen[c] |= destination.At(154 + c, 100);

  EXPECT_EQ(rowsSeen, rows);
  EXPECT_EQ(columnsSeen, columns);
  int written = 0;
  // Counts what differs from the marker 238, which works because no sampled column has that low
  // byte; the nearest is 239.
  for (int i = 0; i < PlaneSize; ++i) written += destination.Plane()[i] != Untouched;
  EXPECT_EQ(written, 7 * 12);  // row 103, the eighth, is never drawn
}

TEST_F(ScaledCopyTest, FullScreenFromA199RowSourceMovesThePictureUpOneRow) {
  // Both steps are exactly 1 here, so row y reads y + 1. Row 198 reads source row 199, one below
  // the stated height but still in the plane.
  Scale([](int x, int y) { return (x * 7 + y * 13) & 0xFF; }, 0, 0, 320, 200, 320, 199);
  for (int y = 0; y < 199; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      if (destination.At(x, y) != source.At(x, y + 1)) {
        ADD_FAILURE() << "(" << x << ", " << y << ")";
        return;
      }
  for (int x = 0; x < ScreenWidth; ++x) EXPECT_EQ(destination.At(x, 199), Untouched);
}

TEST_F(ScaledCopyTest, StepsAreTwiceATruncatedHalfStepSoWideCopiesFallShort) {
  // 320 x 199 into 250 x 151: steps of 162 and 168 where exact ones would be 163.8 and 169.8.
  Scale([](int, int y) { return y; }, 0, 0, 250, 151, 320, 199);
  EXPECT_EQ(destination.At(0, 0), 1);
  // 150 steps of 168 / 128 give 196.9; exact steps would reach 199.
  EXPECT_EQ(destination.At(0, 149), 196);
  Scale([](int x, int) { return x & 0xFF; }, 0, 0, 250, 151, 320, 199);
  EXPECT_EQ(destination.At(1, 0), 1);
  EXPECT_EQ(destination.At(128, 0), 162);
  // 249 steps of 162 / 128 give 315.1, compared by its low byte.
  EXPECT_EQ(destination.At(249, 0), 315 & 0xFF);
}

TEST_F(ScaledCopyTest, StretchRepeatsSourcePixelsAndItsLastRowCanComeFromBelowThePicture) {
  // A 10 x 5 picture has 10 bytes a row from offset 0; into 40 x 21 every step is a quarter.
  const std::vector<int> rows = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5};
  Scale([](int x, int y) { return y * ScreenWidth + x; }, 50, 60, 40, 21, 10, 5);
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 40; ++c) {
      // The source is read with srcWidth as its row length, although Scale fills it in rows of
      // 320. Row 19 reads row 5, offsets 50 to 59, just after the picture's 50 bytes.
      const int offset = rows[r] * 10 + c / 4;
      ASSERT_EQ(destination.At(50 + c, 60 + r), source.Plane()[offset]) << c << ", " << r;
    }
  for (int c = 0; c < 40; ++c) EXPECT_EQ(destination.At(50 + c, 80), Untouched);
}

TEST_F(ScaledCopyTest, SourceRowsBelowThePlaneReadAsColourZero) {
  // 200 rows into 101: the last step lands on row 200, just past the source plane.
  Scale([](int, int y) { return y + 1; }, 0, 0, 320, 101, 320, 200);
  for (int x = 0; x < ScreenWidth; ++x) {
    EXPECT_EQ(destination.At(x, 98), 199);
    EXPECT_EQ(destination.At(x, 99), 0);
  }
}

TEST_F(ScaledCopyTest, ARectangleReachingBelowThePlaneIsCutAtItsEnd) {
  Scale([](int x, int) { return x & 0xFF; }, 0, 150, 320, 100, 320, 199);
  for (int y = 150; y < ScreenHeight; ++y) EXPECT_EQ(destination.At(5, y), 5);
  EXPECT_EQ(destination.At(319, 199), 319 & 0xFF);
}

TEST_F(ScaledCopyTest, SizesTheStepsCannotBeDividedByDrawNothing) {
  // A width of 0 and a height of 1 each make a divisor zero, w or h - 1.
  const int sizes[][2] = {{0, 8}, {12, 1}};
  for (const auto& size : sizes) {
    Scale([](int, int) { return 1; }, 100, 100, size[0], size[1], 320, 199);
    for (int i = 0; i < PlaneSize; ++i)
      ASSERT_EQ(destination.Plane()[i], Untouched) << size[0] << " x " << size[1];
  }
}

TEST_F(ScaledCopyTest, NegativeSizesCountAsHugeUnsignedOnesAndStayInsideThePlane) {
  // Height 0 belongs here, since its divisor is -1 and not zero. Scale checks the guards after
  // each copy.
  const int sizes[][2] = {{12, 0}, {12, -1}, {-1, 8}, {-320, -200}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size[0] << " x " << size[1]);
    // Values stay below 128, so a stray write cannot pass for the marker 238.
    Scale([](int x, int) { return x & 0x7F; }, 100, 100, size[0], size[1], 320, 199);
  }
  EXPECT_EQ(destination.At(0, 0), Untouched);  // nothing above the rectangle's corner
}

}  // namespace
