#include "platform/sdl/scaler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using sdl::ScaleTap;

struct Axis {
  int Source, Out;
};

// Game and text sizes on one axis against window sizes a player may give the picture.
constexpr Axis AtLeastTwice[] = {{200, 720}, {320, 960},  {320, 1000}, {200, 750},
                                 {200, 960}, {200, 1080}, {320, 1440}, {200, 480}};
constexpr Axis BelowTwice[] = {{640, 960}, {400, 720}, {320, 300}, {200, 150}};

int Multiple(Axis a) { return std::max(1, a.Out / a.Source); }

// How many output pixels' worth each source pixel gets.
std::vector<double> Coverage(const std::vector<ScaleTap>& taps, int sourceLength) {
  std::vector<double> cover(sourceLength, 0.0);
  for (const ScaleTap& t : taps) {
    cover[t.First] += (256.0 - t.Weight) / 256;
    cover[t.Second] += t.Weight / 256.0;
  }
  return cover;
}

TEST(SharpScaling, EverySourcePixelGetsTheSameSize) {
  std::vector<Axis> axes(std::begin(AtLeastTwice), std::end(AtLeastTwice));
  axes.insert(axes.end(), std::begin(BelowTwice), std::end(BelowTwice));
  for (const Axis a : axes) {
    const std::vector<ScaleTap> taps = sdl::PlanAxis(a.Source, a.Out);
    ASSERT_EQ(taps.size(), static_cast<std::size_t>(a.Out));
    const double size = static_cast<double>(a.Out) / a.Source;
    const std::vector<double> cover = Coverage(taps, a.Source);
    // Rows of 3 and 4 pixels for 3.6, as plain nearest neighbour gives, are 0.4 off.
    for (int i = 0; i < a.Source; ++i)
      EXPECT_NEAR(cover[i], size, 0.15) << a.Source << " to " << a.Out << ", pixel " << i;
  }
}

TEST(SharpScaling, BlendsOnlyNeighboursAtTheirBoundary) {
  for (const Axis a : AtLeastTwice) {
    const std::vector<ScaleTap> taps = sdl::PlanAxis(a.Source, a.Out);
    std::vector<int> pure(a.Source, 0), blendsAfter(a.Source, 0);
    for (std::size_t i = 0; i < taps.size(); ++i) {
      const ScaleTap& t = taps[i];
      if (i > 0) {
        EXPECT_GE(t.First, taps[i - 1].First) << "the picture runs in order";
      }
      if (t.Weight == 0) {
        ++pure[t.First];
      } else {
        EXPECT_EQ(t.Second, t.First + 1) << a.Source << " to " << a.Out << " at " << i;
        ++blendsAfter[t.First];
      }
    }
    // A linear stretch would blend nearly every pixel; a sharp one keeps the insides pure.
    for (int i = 0; i < a.Source; ++i) {
      EXPECT_GE(pure[i], Multiple(a) - 1) << a.Source << " to " << a.Out << ", pixel " << i;
      EXPECT_LE(blendsAfter[i], 2) << a.Source << " to " << a.Out << ", boundary " << i;
    }
  }
}

TEST(SharpScaling, DefaultWindowTriplesColumnsAndBlendsOneRowInThree) {
  const std::vector<ScaleTap> columns = sdl::PlanAxis(320, 960);
  for (int x = 0; x < 960; ++x) {
    EXPECT_EQ(columns[x].First, x / 3);
    EXPECT_EQ(columns[x].Weight, 0u);
  }
  const std::vector<ScaleTap> rows = sdl::PlanAxis(200, 720);
  int blended = 0;
  for (const ScaleTap& t : rows) blended += t.Weight != 0;
  EXPECT_EQ(blended, 238);
}

// A small picture: every pixel its own colour, none of them black.
struct Frame {
  int Width, Height;
  std::vector<uint8_t> Indices;
  std::vector<uint32_t> Colours;
};

Frame Numbered(int width, int height) {
  Frame f{width, height, std::vector<uint8_t>(width * height), std::vector<uint32_t>(256)};
  for (int i = 0; i < width * height; ++i) f.Indices[i] = static_cast<uint8_t>(i);
  for (int i = 0; i < 256; ++i) f.Colours[i] = 0x010203u * static_cast<uint32_t>(i + 1);
  return f;
}

constexpr uint32_t Garbage = 0xFFFFFFFF;
constexpr uint32_t Red = 0xFF0000, Blue = 0x0000FF;

std::vector<uint32_t> Scale(const Frame& f, int outWidth, int outHeight, int pitch) {
  sdl::Scaler scaler;
  sdl::PlanScaler(scaler, f.Width, f.Height, outWidth, outHeight);
  std::vector<uint32_t> out(static_cast<std::size_t>(pitch) * outHeight, Garbage);
  sdl::ScaleFrame(scaler, f.Indices.data(), f.Colours.data(), out.data(), pitch);
  return out;
}

TEST(SharpScaling, WholeMultiplesGiveEqualSquares) {
  const Frame f = Numbered(8, 6);
  const std::vector<uint32_t> out = Scale(f, 40, 30, 40);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(out[y * 40 + x], f.Colours[f.Indices[(y / 5) * 8 + x / 5]]) << x << ", " << y;
}

TEST(Letterbox, BarsAreBlackAndThePictureCentredAtFourToThree) {
  struct Case {
    int OutWidth, OutHeight, Pitch;
    sdl::Viewport View;
  };
  const Case cases[] = {
      {52, 30, 52, {6, 0, 40, 30}},  // wide: bars left and right
      {40, 40, 40, {0, 5, 40, 30}},  // tall: bars above and below
      {53, 30, 60, {6, 0, 40, 30}},  // odd width, rows longer than the picture
      {40, 30, 40, {0, 0, 40, 30}},  // exact: no bars
  };
  const Frame f = Numbered(8, 6);
  for (const Case& c : cases) {
    const sdl::Viewport v = sdl::FitFourToThree(c.OutWidth, c.OutHeight);
    EXPECT_EQ(v.X, c.View.X);
    EXPECT_EQ(v.Y, c.View.Y);
    EXPECT_EQ(v.Width, c.View.Width);
    EXPECT_EQ(v.Height, c.View.Height);
    const std::vector<uint32_t> out = Scale(f, c.OutWidth, c.OutHeight, c.Pitch);
    for (int y = 0; y < c.OutHeight; ++y)
      for (int x = 0; x < c.Pitch; ++x) {
        const uint32_t pixel = out[y * c.Pitch + x];
        const bool inPicture = x >= v.X && x < v.X + v.Width && y >= v.Y && y < v.Y + v.Height;
        if (x >= c.OutWidth)
          ASSERT_EQ(pixel, Garbage) << "written beyond the row at " << x << ", " << y;
        else if (inPicture)
          ASSERT_EQ(pixel, f.Colours[f.Indices[(y - v.Y) / 5 * 8 + (x - v.X) / 5]])
              << x << ", " << y;
        else
          ASSERT_EQ(pixel, 0u) << "bar at " << x << ", " << y << " of " << c.OutWidth << " x "
                               << c.OutHeight;
      }
  }
}

TEST(SharpScaling, BlendedPixelsMixOnlyTheirTwoNeighbours) {
  // A red and blue checkerboard: any mix of the two has red + blue = 255 and no green.
  Frame f{8, 6, std::vector<uint8_t>(48), std::vector<uint32_t>(256, 0)};
  for (int i = 0; i < 48; ++i) f.Indices[i] = static_cast<uint8_t>((i % 8 + i / 8) % 2 + 1);
  f.Colours[1] = Red;
  f.Colours[2] = Blue;
  const std::vector<uint32_t> out = Scale(f, 44, 33, 44);
  int mixed = 0;
  for (int y = 0; y < 33; ++y)
    for (int x = 0; x < 44; ++x) {
      const uint32_t p = out[y * 44 + x];
      const int red = p >> 16 & 0xFF, green = p >> 8 & 0xFF, blue = p & 0xFF;
      ASSERT_EQ(p >> 24, 0u) << x << ", " << y;
      ASSERT_EQ(green, 0) << x << ", " << y;
      ASSERT_NEAR(red + blue, 255, 2) << x << ", " << y;
      mixed += red != 0 && blue != 0;
    }
  EXPECT_GT(mixed, 0) << "44 x 33 is no whole multiple of 8 x 6";
}

TEST(SharpScaling, ANewFrameShowsNoRowOfTheLastOne) {
  // Three rows: the last frame ends holding rows 1 and 2, the new one starts at row 0.
  Frame f = Numbered(4, 3);
  sdl::Scaler scaler, unused;
  sdl::PlanScaler(scaler, 4, 3, 44, 33);
  sdl::PlanScaler(unused, 4, 3, 44, 33);
  std::vector<uint32_t> first(44 * 33), second(44 * 33), fresh(44 * 33);
  sdl::ScaleFrame(scaler, f.Indices.data(), f.Colours.data(), first.data(), 44);
  for (uint8_t& index : f.Indices) index = static_cast<uint8_t>(index + 100);
  sdl::ScaleFrame(scaler, f.Indices.data(), f.Colours.data(), second.data(), 44);
  sdl::ScaleFrame(unused, f.Indices.data(), f.Colours.data(), fresh.data(), 44);
  EXPECT_NE(first, second);
  EXPECT_EQ(second, fresh);
}

}  // namespace
