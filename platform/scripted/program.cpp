// A fresh machine for each test, and the program's end as an exception.
#include "platform/posix/program_end.h"
#include "platform/scripted/machine.h"
#include "platform/scripted/scripted.h"

namespace scripted {

void Reset() {
  ResetClock();
  ResetDisplay();
  ResetTextScreen();
  ResetKeyboard();
  ResetMouse();
  ResetAudio();
  ForgetProgramEndHooks();
  SeedRandom(ClockSeed());
}

int RunProgram(const std::function<void()>& entry) {
  try {
    entry();
    EndProgram(0);  // returning from the entry point is a normal end
  } catch (const ProgramEnded& end) {
    return end.ExitCode;
  }
}

}  // namespace scripted

void EndProgram(int exitCode) {
  RunProgramEndHooks();
  throw scripted::ProgramEnded{exitCode};
}
