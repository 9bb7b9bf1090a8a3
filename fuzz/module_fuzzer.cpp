// Arbitrary bytes as a music module through the real libxmp: loaded, played for a few
// frames and freed, never a crash.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "graphics/surface.h"
#include "music/music.h"
#include "platform/scripted/scripted.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  EnterScratchDirectory();
  WriteScratchFile("fuzz.mod", data, size);
  scripted::Reset();
  RunAllowingExits([] {
    DetectSoundBlaster();
    InitMusicPlayer();
    LoadModule(Cp437("fuzz.mod"), 0, CurrentModule);
    PlayModule(CurrentModule);
    for (int frame = 0; frame < 8; ++frame) WaitRetrace();
    (void)ModuleEnded(CurrentModule);
    StopModule();
    FreeModule(CurrentModule);
  });
  return 0;
}
