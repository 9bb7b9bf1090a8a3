// The program's end on the page: the music stops, the last screen stays on the canvas and
// the page offers to play again.
#include <emscripten.h>

#include <cstdio>

#include "platform/platform.h"
#include "platform/posix/program_end.h"
#include "platform/web/backend.h"

void EndProgram(int exitCode) {
  RunProgramEndHooks();
  CloseAudio();
  web::PresentIfChanged();
  std::fflush(stdout);
  EM_ASM({ Module.krProgramEnded($0); }, exitCode);
  emscripten_force_exit(exitCode);
  __builtin_unreachable();
}
