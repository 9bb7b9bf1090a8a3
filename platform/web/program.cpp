// The program's end on the page: the music stops, the last screen stays on the canvas and
// the page offers to play again.
#include <emscripten.h>

#include <cstdio>

#include "platform/platform.h"
#include "platform/posix/program_end.h"
#include "platform/web/backend.h"

namespace {
constexpr unsigned LongSleepMs = 60000;
}

// A page has no process to end: the game's stack stays asleep under Asyncify for good
// (an exit from inside a resumed wait would reach the page as an uncaught exception).
void EndProgram(int exitCode) {
  RunProgramEndHooks();
  CloseAudio();
  web::PresentIfChanged();
  std::fflush(stdout);
  EM_ASM({ Module.krProgramEnded($0); }, exitCode);
  for (;;) emscripten_sleep(LongSleepMs);
}
