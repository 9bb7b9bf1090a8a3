/*
 * Draws one line per table entry into a fresh zeroed plane and compares the pixels that hold the
 * ink colour with the expected set. The plane is scanned row by row and the expected list is
 * sorted the same way, so the order of drawing plays no part in the result. The guard bands around
 * the plane show any store that leaves it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <utility>
#include <vector>

#include "graphics/surface.h"
#include "platform/scripted/scripted.h"
#include "tests/graphics/guarded_plane.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

// Must differ from the plane's fill of 0, or InkedPixels would report the whole plane.
constexpr uint8_t Ink = 9;

// Compares as (y, x), since plain pairs would sort by column first: (319, 5) has to come before
// (0, 6).
bool RowMajor(std::pair<int, int> a, std::pair<int, int> b) {
  return std::make_pair(a.second, a.first) < std::make_pair(b.second, b.first);
}

// In row-major order, the way they lie in the plane.
Points InkedPixels(GuardedPlane& plane) {
  Points found;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      if (plane.At(x, y) == Ink) found.emplace_back(x, y);
  return found;
}

// Expected may follow the drawing order, but must name each pixel once, since InkedPixels finds a
// pixel once however often it was written.
struct LineCase {
  const char* Name;
  int X1, Y1, X2, Y2;
  Points Expected;
};
// The case's name, not its bytes, in the listed test name.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.Name; }

class LineTest : public ::testing::TestWithParam<LineCase> {
 protected:
  void SetUp() override {
    scripted::Reset();
    InitGraphics();
  }
};

TEST_P(LineTest, WritesExactlyTheseRasterPixels) {
  const LineCase& c = GetParam();
  GuardedPlane plane;
  DrawLine(c.X1, c.Y1, c.X2, c.Y2, Ink, plane.Plane());
  // GetParam hands out a const case, so a copy is sorted.
  Points expected = c.Expected;
  std::sort(expected.begin(), expected.end(), RowMajor);
  EXPECT_EQ(InkedPixels(plane), expected);
  EXPECT_TRUE(plane.GuardsIntact());
}

// Where a line passes exactly between two pixels, the one nearer the end point is expected: (0, 0)
// to (4, 2) takes (1, 1), while the way back takes (1, 0). Clipping goes by offset, y * 320 + x,
// and not by column: (320, 5) is offset 1920, which is (0, 6), while (320, 199) is offset 64000,
// one past the plane, and is dropped. The names become part of the test names, so they must be
// unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    EveryDirection, LineTest,
    ::testing::Values(
        LineCase{"ShallowRightDown", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        LineCase{"ShallowLeftUpIsNotTheSameLineBack",
                 4,
                 2,
                 0,
                 0,
                 {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        LineCase{"SevenAcrossThreeDown",
                 0,
                 0,
                 7,
                 3,
                 {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 3}}},
        LineCase{"ShallowRightUp",
                 20,
                 13,
                 27,
                 10,
                 {{20, 13}, {21, 13}, {22, 12}, {23, 12}, {24, 11}, {25, 11}, {26, 10}, {27, 10}}},
        LineCase{"ShallowLeftDown",
                 107,
                 50,
                 100,
                 53,
                 {{107, 50},
                  {106, 50},
                  {105, 51},
                  {104, 51},
                  {103, 52},
                  {102, 52},
                  {101, 53},
                  {100, 53}}},
        LineCase{
            "SteepRightDown", 30, 30, 32, 34, {{30, 30}, {31, 31}, {31, 32}, {32, 33}, {32, 34}}},
        LineCase{
            "SteepRightUp", 30, 34, 32, 30, {{30, 34}, {31, 33}, {31, 32}, {32, 31}, {32, 30}}},
        LineCase{
            "SteepLeftDown", 32, 30, 30, 34, {{32, 30}, {31, 31}, {31, 32}, {30, 33}, {30, 34}}},
        LineCase{"SteepLeftUp", 10, 10, 8, 6, {{10, 10}, {9, 9}, {9, 8}, {8, 7}, {8, 6}}},
        LineCase{
            "PureDiagonal", 203, 103, 200, 100, {{203, 103}, {202, 102}, {201, 101}, {200, 100}}},
        LineCase{"SinglePoint", 319, 199, 319, 199, {{319, 199}}},
        LineCase{"Horizontal",
                 15,
                 20,
                 10,
                 20,
                 {{10, 20}, {11, 20}, {12, 20}, {13, 20}, {14, 20}, {15, 20}}},
        LineCase{"Vertical", 3, 7, 3, 2, {{3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}, {3, 7}}},
        LineCase{"BelowThePictureIsNotWritten", 0, 200, 319, 200, {}},
        LineCase{
            "PastTheLastPixelIsDropped", 317, 199, 322, 199, {{317, 199}, {318, 199}, {319, 199}}},
        LineCase{"PastTheRightEdgeWrapsToTheNextRow",
                 318,
                 5,
                 321,
                 5,
                 {{318, 5}, {319, 5}, {0, 6}, {1, 6}}},
        LineCase{"AboveThePictureIsNotWritten", 0, -1, 319, -5, {}}),
    [](const auto& info) { return info.param.Name; });

}  // namespace
