/*
 * Times three graphics operations on one synthetic screen picture: a plain surface copy, a
 * full-screen scaled copy and the loading of a PCX file. Each benchmark builds its own planes,
 * which also resets the scripted machine and starts graphics, before its timed loop.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "graphics/pcx.h"
#include "graphics/surface.h"
#include "platform/scripted/scripted.h"
#include "tests/graphics/pcx_file.h"

namespace {

// A picture with the mix a background has: smooth areas (long runs) and busy ones.
std::vector<uint8_t> BackgroundPicture() {
  std::vector<uint8_t> picture(PlaneSize);
  // The left 160 pixels of a row share one value that steps every four rows, so rows 0 to 3 hold 0
  // and row 199 holds 49.
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      picture[y * ScreenWidth + x] =
          static_cast<uint8_t>(x < 160 ? y / 4 : (x * 7 + y * 13) ^ (x * y));
  return picture;
}

struct Planes {
  Planes() : Source(BackgroundPicture()), Destination(PlaneSize) {
    scripted::Reset();
    InitGraphics();
  }
  std::vector<uint8_t> Source, Destination;
};

void BM_CopySurface(benchmark::State& state) {
  Planes planes;
  for (auto _ : state) {
    CopySurface(planes.Source.data(), planes.Destination.data());
    // Makes the compiler treat the written plane as observed, so the copy cannot be optimised
    // away.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopySurface);

// The last frame of the zoom-in: the whole screen, as the transitions call it.
void BM_CopyScaledFullScreen(benchmark::State& state) {
  Planes planes;
  for (auto _ : state) {
    CopyScaled(0, 0, 320, 200, 320, 199, planes.Source.data(), planes.Destination.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyScaledFullScreen);

void BM_LoadPcx(benchmark::State& state) {
  Planes planes;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("kr_pcx_bench_" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path previous = std::filesystem::current_path();
  // The picture is opened by its bare name, so the working directory must be the one it was
  // written to.
  std::filesystem::current_path(dir);
  PcxPicture pcx;
  pcx.Ymax = 199;
  pcx.Encoded = EncodePcxRows(planes.Source.data(), ScreenWidth, ScreenHeight);
  WriteBytes("tausta.pcx", PcxBytes(pcx));
  for (auto _ : state) {
    LoadPcx(ShortText("tausta.pcx"), planes.Destination.data());
    benchmark::ClobberMemory();
  }
  // A PCX file adds a 128-byte header and a 769-byte palette block to the encoded rows.
  state.counters["file_bytes"] = static_cast<double>(pcx.Encoded.size() + 897);
  // Restored before the removal, so the process never stands in a deleted directory.
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadPcx);

}  // namespace

BENCHMARK_MAIN();
