// What presenting a frame costs on the SDL backend: the conversion and sharp scaling of the
// game's plane and of the text screen into the default window, the check that finds a frame
// unchanged, and presents of a whole frame and of scattered changes. The last three need a
// display (the test command's Xvfb will do).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/scaler.h"

namespace {

constexpr int WindowWidth = 960;
constexpr int WindowHeight = 720;

// A busy picture, so that no row is cheaper than another.
std::vector<uint8_t> Picture(int width, int height, int colours) {
  std::vector<uint8_t> indices(static_cast<std::size_t>(width) * height);
  uint32_t seed = 12345;
  for (uint8_t& index : indices) {
    seed = seed * 1103515245 + 12345;
    index = static_cast<uint8_t>((seed >> 16) % colours);
  }
  return indices;
}

std::vector<uint32_t> Colours() {
  std::vector<uint32_t> colours(256);
  for (int i = 0; i < 256; ++i) colours[i] = 0x00030507u * static_cast<uint32_t>(i);
  return colours;
}

void ScaleToDefaultWindow(benchmark::State& state, int width, int height, int colours) {
  const std::vector<uint8_t> source = Picture(width, height, colours);
  const std::vector<uint32_t> table = Colours();
  std::vector<uint32_t> out(WindowWidth * WindowHeight);
  sdl::Scaler scaler;
  sdl::PlanScaler(scaler, width, height, WindowWidth, WindowHeight);
  for (auto _ : state) {
    sdl::ScaleFrame(scaler, source.data(), table.data(), out.data(), WindowWidth);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

void BM_ScaleGameFrame(benchmark::State& state) {
  ScaleToDefaultWindow(state, ScreenWidth, ScreenHeight, 256);
}
BENCHMARK(BM_ScaleGameFrame)->Unit(benchmark::kMicrosecond);

// Plain nearest neighbour (rows of 3 and 4), the cost to aim at, to read the others against on
// a busy machine.
void BM_NearestBaseline(benchmark::State& state) {
  const std::vector<uint8_t> source = Picture(ScreenWidth, ScreenHeight, 256);
  const std::vector<uint32_t> table = Colours();
  std::vector<uint32_t> out(WindowWidth * WindowHeight);
  for (auto _ : state) {
    for (int y = 0; y < WindowHeight; ++y) {
      const uint8_t* row = &source[y * ScreenHeight / WindowHeight * ScreenWidth];
      uint32_t* line = &out[y * WindowWidth];
      for (int x = 0; x < ScreenWidth; ++x)
        line[3 * x] = line[3 * x + 1] = line[3 * x + 2] = table[row[x]];
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_NearestBaseline)->Unit(benchmark::kMicrosecond);

void BM_ScaleTextFrame(benchmark::State& state) {
  ScaleToDefaultWindow(state, sdl::TextPixelWidth, sdl::TextPixelHeight, 16);
}
BENCHMARK(BM_ScaleTextFrame)->Unit(benchmark::kMicrosecond);

bool DisplayAvailable(benchmark::State& state) {
  if (std::getenv("DISPLAY")) return true;
  state.SkipWithError("no display");
  return false;
}

void ShowBusyPicture() {
  SetVideoMode(GraphicsMode);
  const std::vector<uint8_t> picture = Picture(ScreenWidth, ScreenHeight, 256);
  std::copy(picture.begin(), picture.end(), VisiblePlane());
  for (int i = 0; i < 256; ++i)
    SetDacColour(static_cast<uint8_t>(i), {static_cast<uint8_t>(i % 64), 20, 40});
  sdl::PresentIfChanged();
}

void BM_UnchangedFrameSkipped(benchmark::State& state) {
  if (!DisplayAvailable(state)) return;
  ShowBusyPicture();
  for (auto _ : state) sdl::PresentIfChanged();
}
BENCHMARK(BM_UnchangedFrameSkipped)->Unit(benchmark::kMicrosecond);

// The whole present of a frame whose colours changed: convert, scale, hand it to the server.
void BM_WholeFramePresented(benchmark::State& state) {
  if (!DisplayAvailable(state)) return;
  ShowBusyPicture();
  uint8_t red = 0;
  for (auto _ : state) {
    SetDacColour(0, {static_cast<uint8_t>(++red % 64), 0, 0});
    sdl::PresentIfChanged();
  }
}
BENCHMARK(BM_WholeFramePresented)->Unit(benchmark::kMicrosecond);

// A frame of the star field: some 400 scattered pixels change, and only they are presented.
void BM_ScatteredChangesPresented(benchmark::State& state) {
  if (!DisplayAvailable(state)) return;
  ShowBusyPicture();
  uint8_t* plane = VisiblePlane();
  uint32_t seed = 99;
  for (auto _ : state) {
    for (int n = 0; n < 400; ++n) {
      seed = seed * 1103515245u + 12345u;
      ++plane[(seed >> 8) % PlaneSize];
    }
    sdl::PresentIfChanged();
  }
}
BENCHMARK(BM_ScatteredChangesPresented)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
