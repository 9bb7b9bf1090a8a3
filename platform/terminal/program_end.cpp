#include "platform/posix/program_end.h"

#include <cstdlib>

#include "platform/platform.h"
#include "platform/terminal/terminal.h"

void EndProgram(int exitCode) {
  RunProgramEndHooks();
  terminal::RestoreTerminal();
  std::exit(exitCode);
}
