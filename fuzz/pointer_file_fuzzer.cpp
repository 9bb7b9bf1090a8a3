// Arbitrary bytes as "mouse.crs", in memory: taken as the pointer or refused with an error
// exit, then drawn at the corners of the plane, where it is cut off.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "graphics/surface.h"
#include "match/match_state.h"
#include "platform/scripted/scripted.h"
#include "pointer/mouse.h"
#include "pointer/pointer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<uint8_t> file(data, data + size);
  static std::vector<uint8_t> plane(PlaneSize);
  static const bool started = [] {
    scripted::Reset();
    InitGraphics();
    return true;
  }();
  (void)started;
  bool taken = false;
  RunAllowingExits([&] {
    TakePointerBitmap(file);
    taken = true;
  });
  if (!taken) return 0;
  constexpr int16_t Corners[][2] = {
      {0, 0}, {ScreenWidth - 1, ScreenHeight - 1}, {-5, 190}, {315, -8}};
  for (const auto& corner : Corners) {
    MatchState.PointerX = corner[0];
    MatchState.PointerY = corner[1];
    DrawPointer(plane.data());
  }
  return 0;
}
