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

// ---- presenting only what changed ----

struct Lcg {
  uint32_t State;
  uint32_t Below(uint32_t n) {
    State = State * 1103515245u + 12345u;
    return (State >> 8) % n;
  }
};

bool Inside(const std::vector<sdl::OutRect>& rects, int x, int y) {
  for (const sdl::OutRect& r : rects)
    if (x >= r.X && x < r.X + r.Width && y >= r.Y && y < r.Y + r.Height) return true;
  return false;
}

// The next frame: a few scattered pixels, a filled block, or (now and then) all new.
void Change(std::vector<uint8_t>& frame, int width, int height, Lcg& random) {
  switch (random.Below(4)) {
    case 0:
      for (uint8_t& p : frame) p = static_cast<uint8_t>(random.Below(256));
      break;
    case 1: {
      const int x = random.Below(width), y = random.Below(height);
      const int w = 1 + random.Below(width - x), h = 1 + random.Below(height - y);
      const auto colour = static_cast<uint8_t>(random.Below(256));
      for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column) frame[row * width + column] = colour;
      break;
    }
    default:
      for (int n = 1 + random.Below(40); n > 0; --n)
        frame[random.Below(width * height)] = static_cast<uint8_t>(random.Below(256));
      break;
  }
}

TEST(PartialPresent, ChangedRectanglesScaledAloneGiveTheWholeFrame) {
  struct Size {
    int SourceWidth, SourceHeight, OutWidth, OutHeight;
    sdl::Fit Fitting;
  };
  const Size sizes[] = {
      {320, 200, 960, 720, sdl::Fit::FourToThree},    // whole columns, blended rows
      {320, 200, 1100, 660, sdl::Fit::FourToThree},   // blended columns, bars at the sides
      {320, 200, 1280, 1024, sdl::Fit::FourToThree},  // four times across, bars above
      {320, 200, 150, 100, sdl::Fit::FourToThree},    // smaller than the source
      {320, 200, 1, 1, sdl::Fit::FourToThree},        // nothing to show
      {64, 40, 200, 150, sdl::Fit::WholeMultiples},   // text: whole multiples, bars
      {64, 40, 50, 40, sdl::Fit::WholeMultiples},     // text in a window too small for it
      {37, 23, 100, 75, sdl::Fit::FourToThree},       // rows of no whole number of words
  };
  Lcg random{2024};
  for (const Size& size : sizes) {
    const int w = size.SourceWidth, h = size.SourceHeight;
    std::vector<uint8_t> frame(static_cast<std::size_t>(w) * h);
    std::vector<uint32_t> colours(256);
    for (uint32_t& c : colours) c = random.Below(1u << 24);
    for (uint8_t& p : frame) p = static_cast<uint8_t>(random.Below(256));
    const int pitch = size.OutWidth + 3;
    sdl::Scaler partialScaler, wholeScaler;
    sdl::PlanScaler(partialScaler, w, h, size.OutWidth, size.OutHeight, size.Fitting);
    sdl::PlanScaler(wholeScaler, w, h, size.OutWidth, size.OutHeight, size.Fitting);
    std::vector<uint32_t> partial(static_cast<std::size_t>(pitch) * size.OutHeight, Garbage);
    sdl::ScaleFrame(partialScaler, frame.data(), colours.data(), partial.data(), pitch);
    std::vector<sdl::SourceRect> changed;
    std::vector<sdl::OutRect> covered;
    for (int step = 0; step < 40; ++step) {
      std::vector<uint8_t> next = frame;
      Change(next, w, h, random);
      sdl::FindChangedRects(frame.data(), next.data(), w, h, changed);
      const std::vector<uint32_t> before = partial;
      sdl::ScaleChanged(partialScaler, next.data(), colours.data(), changed, partial.data(), pitch,
                        covered);
      std::vector<uint32_t> whole(partial.size(), Garbage);
      sdl::ScaleFrame(wholeScaler, next.data(), colours.data(), whole.data(), pitch);
      ASSERT_EQ(partial, whole) << size.OutWidth << " x " << size.OutHeight << ", step " << step;
      // What is presented covers every output pixel that changed.
      for (int y = 0; y < size.OutHeight; ++y)
        for (int x = 0; x < size.OutWidth; ++x) {
          if (before[y * pitch + x] == whole[y * pitch + x]) continue;
          ASSERT_TRUE(Inside(covered, x, y)) << size.OutWidth << " x " << size.OutHeight
                                             << ", step " << step << " at " << x << ", " << y;
        }
      frame = next;
    }
  }
}

TEST(PartialPresent, ChangedRectanglesAreFewAndTight) {
  struct Case {
    const char* What;
    std::vector<std::pair<int, int>> Pixels;  // changed pixels of a 32 x 8 frame
    std::vector<sdl::SourceRect> Expected;
  };
  std::vector<std::pair<int, int>> band;
  for (int y = 2; y < 5; ++y)
    for (int x = 4; x < 20; ++x) band.push_back({x, y});
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one pixel", {{5, 3}}, {{5, 3, 6, 4}}},
      {"near each other in a row", {{5, 3}, {11, 3}}, {{5, 3, 12, 4}}},
      {"far apart in a row", {{1, 3}, {30, 3}}, {{1, 3, 2, 4}, {30, 3, 31, 4}}},
      {"a band of rows", band, {{4, 2, 20, 5}}},
      {"under each other, not as wide", {{5, 1}, {5, 2}, {6, 2}}, {{5, 1, 6, 2}, {5, 2, 7, 3}}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> before(32 * 8, 0), after(32 * 8, 0);
    for (const auto& [x, y] : c.Pixels) after[y * 32 + x] = 1;
    std::vector<sdl::SourceRect> changed{{9, 9, 9, 9}};  // left over from a last call
    sdl::FindChangedRects(before.data(), after.data(), 32, 8, changed);
    ASSERT_EQ(changed.size(), c.Expected.size()) << c.What;
    for (std::size_t i = 0; i < changed.size(); ++i) {
      EXPECT_EQ(changed[i].Left, c.Expected[i].Left) << c.What;
      EXPECT_EQ(changed[i].Top, c.Expected[i].Top) << c.What;
      EXPECT_EQ(changed[i].Right, c.Expected[i].Right) << c.What;
      EXPECT_EQ(changed[i].Bottom, c.Expected[i].Bottom) << c.What;
    }
  }
}

TEST(SharpText, WholeMultiplesOnEachAxisWhereTheWindowAllows) {
  struct Case {
    int OutWidth, OutHeight;
    sdl::Viewport View;
  };
  const Case cases[] = {
      {960, 720, {160, 160, 640, 400}},   // 1.5 x 1.8 fits: once on each axis
      {1280, 1024, {0, 112, 1280, 800}},  // twice
      {1920, 1080, {320, 140, 1280, 800}}, {2000, 1500, {40, 150, 1920, 1200}},
      {600, 450, {0, 0, 600, 450}},  // too small: the 4:3 stretch
  };
  for (const Case& c : cases) {
    const sdl::Viewport v =
        sdl::FitPicture(sdl::Fit::WholeMultiples, 640, 400, c.OutWidth, c.OutHeight);
    EXPECT_EQ(v.X, c.View.X) << c.OutWidth << " x " << c.OutHeight;
    EXPECT_EQ(v.Y, c.View.Y) << c.OutWidth << " x " << c.OutHeight;
    EXPECT_EQ(v.Width, c.View.Width) << c.OutWidth << " x " << c.OutHeight;
    EXPECT_EQ(v.Height, c.View.Height) << c.OutWidth << " x " << c.OutHeight;
  }
  // Every output pixel a source pixel's own colour: no blends anywhere.
  const Frame f = Numbered(16, 10);
  sdl::Scaler scaler;
  sdl::PlanScaler(scaler, 16, 10, 45, 34, sdl::Fit::WholeMultiples);  // 2 x 3 at (6, 2)
  std::vector<uint32_t> out(45 * 34, Garbage);
  sdl::ScaleFrame(scaler, f.Indices.data(), f.Colours.data(), out.data(), 45);
  for (int y = 0; y < 34; ++y)
    for (int x = 0; x < 45; ++x) {
      const bool inside = x >= 6 && x < 38 && y >= 2 && y < 32;
      const uint32_t expected = inside ? f.Colours[f.Indices[(y - 2) / 3 * 16 + (x - 6) / 2]] : 0;
      ASSERT_EQ(out[y * 45 + x], expected) << x << ", " << y;
    }
}

}  // namespace
