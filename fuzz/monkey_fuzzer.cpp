// Arbitrary scripts of keys, mouse moves and buttons into the whole program from its
// start-up, with the game's invariants checked at every retrace.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "tests/support/monkey.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  EnterScratchDirectory();
  static const bool installed = [] {
    monkey::InstallDefaultData();
    return true;
  }();
  (void)installed;
  // Idle stretches can make a short input run long; a bound keeps every input quick.
  constexpr uint64_t MaxFrames = 12000;
  std::size_t at = 0;
  monkey::RunProgramWith([&]() -> int { return at < size ? data[at++] : -1; }, MaxFrames);
  return 0;
}
