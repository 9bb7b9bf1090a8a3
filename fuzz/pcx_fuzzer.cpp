// Arbitrary bytes as a picture file: a load may end in an error exit, never outside a buffer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "graphics/pcx.h"
#include "platform/scripted/scripted.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  EnterScratchDirectory();
  WriteScratchFile("fuzz.pcx", data, size);
  static std::vector<uint8_t> backPlane(PlaneSize);
  scripted::Reset();
  InitGraphics();
  BackScreen = backPlane.data();
  RunAllowingExits([] { LoadPcx(Cp437("fuzz.pcx"), BackScreen); });
  RunAllowingExits([] { LoadPcxOverlay(Cp437("FUZZ.PCX"), BackScreen); });
  return 0;
}
