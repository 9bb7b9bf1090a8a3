// The soak: a million scripted passes of random play across many program runs and matches.
// Every invariant is checked at every retrace; resident memory must stay flat.
// Usage: soak [FRAMES] (default 1000000). Exit code 0 when it held.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

// A player rather than a cat on the keyboard: mostly marks and moves, so that games are
// played to their ends, with the other keys, the mouse and idle stretches mixed in.
int PlayerAction(std::mt19937& random) {
  // The monkey's actions: 0 a key, 1 Enter, 2 an arrow or function key, 3 and 4 mouse
  // moves, 5 buttons, 6 a short idle, 7 a longer one.
  static std::discrete_distribution<int> pick({10, 35, 30, 10, 5, 4, 5, 1});
  return pick(random);
}

constexpr uint64_t InputBytesPerRun = 16000;
constexpr long AllowedGrowthKib = 2048;

// AddressSanitizer holds freed memory back in quarantine, so resident memory grows there
// whatever the program does.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool MemoryCanBeMeasured = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool MemoryCanBeMeasured = false;
#else
constexpr bool MemoryCanBeMeasured = true;
#endif
#else
constexpr bool MemoryCanBeMeasured = true;
#endif

}  // namespace

int main(int argc, char** argv) {
  const uint64_t totalFrames = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1000000;
  char dir[] = "/tmp/kr-soak-XXXXXX";
  if (mkdtemp(dir) == nullptr || chdir(dir) != 0) return 2;
  monkey::InstallDefaultData();

  std::mt19937 random(20261222);
  uint64_t frames = 0;
  int runs = 0, points = 0, wins = 0;
  long startKib = -1;
  while (frames < totalFrames) {
    uint64_t budget = InputBytesPerRun;
    bool actionNext = true;
    monkey::RunResult result = monkey::RunProgramWith([&]() -> int {
      if (budget == 0) return -1;
      --budget;
      actionNext = !actionNext;
      return !actionNext ? PlayerAction(random) : static_cast<int>(random() & 0xFF);
    });
    frames += result.Frames;
    points += result.PointsScored;
    wins += result.GamesWon;
    ++runs;
    if (startKib < 0) startKib = ResidentKib();  // after the first run has warmed up
  }
  const long endKib = ResidentKib();
  std::filesystem::remove_all(dir);
  std::printf("soak: %llu frames in %d runs, %d fives scored, %d games won\n",
              static_cast<unsigned long long>(frames), runs, points, wins);
  std::printf("soak: resident %ld KiB after the first run, %ld KiB at the end\n", startKib, endKib);
  if (MemoryCanBeMeasured && endKib - startKib > AllowedGrowthKib) {
    std::printf("soak: resident memory grew by %ld KiB\n", endKib - startKib);
    return 1;
  }
  return 0;
}
