// Arbitrary bytes as "mouse.crs": the mouse start-up reads it or ends with an error exit.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "pointer/mouse.h"
#include "platform/scripted/scripted.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  EnterScratchDirectory();
  WriteScratchFile("mouse.crs", data, size);
  scripted::Reset();
  RunAllowingExits([] { StartMouse(); });
  return 0;
}
