/*
 * Tests the basic operations on a plane and on the adapter's colour table: single pixels, copying,
 * clearing, colour entries and the fade to black. Plain planes are guarded, so stores outside them
 * show. Where timing counts, the scripted platform's frame counter, frame callback and virtual
 * clock tell whether a call waited and what could be seen at each retrace.
 */
#include "graphics/surface.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/scripted/scripted.h"
#include "tests/graphics/guarded_plane.h"

namespace {

class SurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scripted::Reset();
    InitGraphics();
  }
};

// A picture in which every pixel differs from its neighbours, so a shifted copy shows.
void FillPattern(uint8_t* plane) {
  // The right neighbour differs by 7, or by 20 across a row end, and the pixel below by 205, all
  // modulo 256.
  for (int i = 0; i < PlaneSize; ++i) plane[i] = static_cast<uint8_t>(i * 7 + i / 320 * 13);
}

TEST_F(SurfaceTest, PixelsLandAtRowTimes320PlusColumnAndNeverOutsideThePlane) {
  struct Case {
    int X, Y;
    int Offset;  // -1: not written
  };
  // The offset is what must lie in the plane, not the column: (-1, 1) is 319, the last pixel of
  // row 0. (100, 32000) is offset 10240100, which cut to 16 bits would be 16484, inside the plane,
  // so the product has to be worked out in full.
  const Case cases[] = {{0, 0, 0},      {319, 0, 319}, {0, 1, 320},     {319, 199, 63999},
                        {320, 0, 320},  {-1, 1, 319},  {0, 200, -1},    {0, -1, -1},
                        {320, 199, -1}, {-1, 0, -1},   {100, 32000, -1}};
  for (const Case& c : cases) {
    GuardedPlane plane;
    PutPixel(c.X, c.Y, 77, plane.Plane());
    SCOPED_TRACE(testing::Message() << "(" << c.X << ", " << c.Y << ")");
    EXPECT_TRUE(plane.GuardsIntact());
    for (int i = 0; i < PlaneSize; ++i)
      if (plane.Plane()[i] != (i == c.Offset ? 77 : 0)) {
        ADD_FAILURE() << "offset " << i;
        break;
      }
    // Reading follows the same rule as writing, with 0 for an offset outside the plane.
    EXPECT_EQ(GetPixel(c.X, c.Y, plane.Plane()), c.Offset < 0 ? 0 : 77);
  }
}

TEST_F(SurfaceTest, GetPixelOutsideThePlaneReadsZeroNotTheNeighbouringMemory) {
  // Filled with 1 between guards of 0xA5, so a zero can come from neither. (0, 200) and (-1, 0)
  // are the bytes directly after and before the plane.
  GuardedPlane plane(1);
  EXPECT_EQ(GetPixel(319, 199, plane.Plane()), 1);
  EXPECT_EQ(GetPixel(0, 200, plane.Plane()), 0);
  EXPECT_EQ(GetPixel(-1, 0, plane.Plane()), 0);
  EXPECT_EQ(GetPixel(0, -3, plane.Plane()), 0);
}

TEST_F(SurfaceTest, CopySurfaceCopiesEveryByteWithoutWaitingForTheRetrace) {
  GuardedPlane source, destination(3);
  FillPattern(source.Plane());
  // An unchanged frame count after the copy shows that no retrace was waited for.
  const uint64_t frame = scripted::Frame();
  CopySurface(source.Plane(), destination.Plane());
  EXPECT_EQ(scripted::Frame(), frame);
  EXPECT_EQ(std::vector<uint8_t>(destination.Plane(), destination.Plane() + PlaneSize),
            std::vector<uint8_t>(source.Plane(), source.Plane() + PlaneSize));
  EXPECT_TRUE(destination.GuardsIntact());
}

TEST_F(SurfaceTest, ClearSurfaceFillsTheVisibleScreenOnlyOnceARetraceHasBegun) {
  FillPattern(VisibleScreen);
  std::vector<uint8_t> seenAtRetrace;
  // Keeps the screen as the first retrace saw it, which must still be the old picture; later
  // frames leave the copy alone.
  scripted::OnEveryFrame([&](uint64_t) {
    if (seenAtRetrace.empty()) seenAtRetrace.assign(VisibleScreen, VisibleScreen + PlaneSize);
  });
  const uint64_t frame = scripted::Frame();
  ClearSurface(42, VisibleScreen);
  ASSERT_GT(scripted::Frame(), frame);
  std::vector<uint8_t> before(PlaneSize);
  FillPattern(before.data());
  EXPECT_EQ(seenAtRetrace, before);
  EXPECT_EQ(std::vector<uint8_t>(VisibleScreen, VisibleScreen + PlaneSize),
            std::vector<uint8_t>(PlaneSize, 42));
}

TEST_F(SurfaceTest, ClearSurfaceStaysInsideThePlane) {
  GuardedPlane plane(9);
  ClearSurface(0, plane.Plane());
  EXPECT_TRUE(plane.GuardsIntact());
  EXPECT_EQ(std::vector<uint8_t>(plane.Plane(), plane.Plane() + PlaneSize),
            std::vector<uint8_t>(PlaneSize, 0));
}

TEST_F(SurfaceTest, ColourTableEntriesGoToTheAdapterAndComeBack) {
  // Each way of setting an entry is read back through the other's form, with three different
  // values so that swapped components show.
  SetDacEntry(200, 63, 31, 1);
  EXPECT_EQ(GetDacColour(200).Red, 63);
  EXPECT_EQ(GetDacColour(200).Green, 31);
  EXPECT_EQ(GetDacColour(200).Blue, 1);
  SetDacColour(7, DacColour{5, 6, 7});
  uint8_t red, green, blue;
  GetDacEntry(7, red, green, blue);
  EXPECT_EQ(red, 5);
  EXPECT_EQ(green, 6);
  EXPECT_EQ(blue, 7);
}

struct Rgb {
  int R, G, B;
  bool operator==(const Rgb& o) const { return R == o.R && G == o.G && B == o.B; }
};

Rgb Entry(uint8_t index) {
  const DacColour c = GetDacColour(index);
  return {c.Red, c.Green, c.Blue};
}

TEST_F(SurfaceTest, FadeOutDimsEachComponentByOneAStepUntilTheTableIsBlack) {
  for (int i = 0; i < 256; ++i) SetDacEntry(i, i % 64, (i * 3) % 64, 63 - i % 64);
  // Replaces the loop's values for entry 5 with components that reach zero at different times.
  SetDacEntry(5, 63, 10, 0);
  std::vector<Rgb> steps;  // entry 5 as each retrace saw it, repeats left out
  // A step of 30 ms can span several frames, so only changes are recorded.
  scripted::OnEveryFrame([&](uint64_t) {
    if (steps.empty() || !(steps.back() == Entry(5))) steps.push_back(Entry(5));
  });
  const double start = scripted::VirtualMs();
  FadeOut(30);
  // Stops here if there are too few steps, since steps[10] is read below.
  ASSERT_GE(steps.size(), 11u);
  EXPECT_EQ(steps[0], (Rgb{63, 10, 0}));
  EXPECT_EQ(steps[1], (Rgb{62, 9, 0}));
  EXPECT_EQ(steps[2], (Rgb{61, 8, 0}));
  // After ten steps red is 63 - 10 = 53 and green has just reached 0; blue, at 0 from the start,
  // stays there and does not wrap round.
  EXPECT_EQ(steps[10], (Rgb{53, 0, 0}));
  for (int i = 0; i < 256; ++i) EXPECT_EQ(Entry(i), (Rgb{0, 0, 0})) << "entry " << i;
  // A component of 63 needs 63 steps, at least 1890 ms.
  EXPECT_GE(scripted::VirtualMs() - start, 63 * 30);
}

}  // namespace
