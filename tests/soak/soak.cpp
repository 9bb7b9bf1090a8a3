// The soak: a million scripted passes of random play across many program runs and matches.
// Every invariant is checked at every retrace; resident memory must stay flat.
// Usage: soak [FRAMES] (default 1000000). Exit code 0 when it held.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "match/match_state.h"
#include "tests/support/monkey.h"

namespace {

long ResidentKib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

constexpr uint64_t FramesPerRun = 200000;
constexpr long AllowedGrowthKib = 2048;

}  // namespace

int main(int argc, char** argv) {
  const uint64_t totalFrames = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
  char dir[] = "/tmp/kr-soak-XXXXXX";
  if (mkdtemp(dir) == nullptr || chdir(dir) != 0) return 2;
  monkey::InstallDefaultData();

  std::mt19937 random(20261222);
  uint64_t frames = 0;
  int runs = 0;
  long startKib = -1;
  while (frames < totalFrames) {
    uint64_t budget = 2 * FramesPerRun;  // two input bytes a frame at most
    monkey::RunResult result = monkey::RunProgramWith([&]() -> int {
      if (budget == 0) return -1;
      --budget;
      return static_cast<int>(random() & 0xFF);
    });
    frames += result.Frames;
    ++runs;
    if (startKib < 0) startKib = ResidentKib();  // after the first run has warmed up
  }
  const long endKib = ResidentKib();
  std::printf("soak: %llu frames in %d runs, resident %ld KiB after the first run, %ld KiB at the end\n",
              static_cast<unsigned long long>(frames), runs, startKib, endKib);
  if (endKib - startKib > AllowedGrowthKib) {
    std::printf("soak: resident memory grew by %ld KiB\n", endKib - startKib);
    return 1;
  }
  return 0;
}
