#include <cstdint>
#include <random>

#include "platform/platform.h"

namespace {
std::mt19937 generator;
}

void SeedRandom(uint32_t seed) { generator.seed(seed); }

int RandomBelow(int n) {
  if (n <= 1) return 0;
  // Draws above the last whole multiple of n are redrawn, so every result is equally likely.
  const uint64_t range = uint64_t{1} << 32;
  const uint64_t limit = range - range % static_cast<uint64_t>(n);
  uint64_t draw;
  do {
    draw = generator();
  } while (draw >= limit);
  return static_cast<int>(draw % static_cast<uint64_t>(n));
}
