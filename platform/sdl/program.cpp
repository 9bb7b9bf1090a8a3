// The program's end: hooks, audio, window; and the signals that ask for it.
#include <sys/prctl.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/posix/program_end.h"
#include "platform/sdl/backend.h"

namespace sdl {
namespace {

constexpr unsigned long TimerSlackNanoseconds = 1000;

volatile std::sig_atomic_t endRequested = 0;
bool prepared = false;

void RequestEnd(int) { endRequested = 1; }

}  // namespace

void PrepareSdl() {
  if (prepared) return;
  prepared = true;
  // Without this, the window surface quietly gets an OpenGL renderer, which without a GPU
  // costs most of a core.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SIGINT and SIGTERM end the game through EndProgram, so that the music is stopped.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  std::signal(SIGINT, RequestEnd);
  std::signal(SIGTERM, RequestEnd);
  // The kernel may otherwise let a sleep run 50 microseconds long, which the retrace would
  // have to spin away every frame.
  prctl(PR_SET_TIMERSLACK, TimerSlackNanoseconds);
}

bool EndRequested() { return endRequested != 0; }

}  // namespace sdl

void EndProgram(int exitCode) {
  RunProgramEndHooks();
  CloseAudio();
  sdl::CloseWindow();
  SDL_Quit();
  std::fflush(stdout);
  std::exit(exitCode);
}
