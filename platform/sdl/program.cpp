// The program's end: hooks, audio, window; and the signals that ask for it.
#include <sys/prctl.h>

#include <csignal>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/posix/program_end.h"
#include "platform/sdl/backend.h"

namespace sdl {
namespace {

constexpr unsigned long TimerSlackNanoseconds = 1000;

volatile std::sig_atomic_t endSignal = 0;
bool prepared = false;

void RequestEnd(int signal) { endSignal = signal; }

// Without SA_RESTART, so that a call blocked in the kernel returns and the end is seen.
void EndOn(int signal) {
  struct sigaction action = {};
  action.sa_handler = RequestEnd;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace

void PrepareSdl() {
  if (prepared) return;
  prepared = true;
  // Without this, the window surface quietly gets an OpenGL renderer, which without a GPU
  // costs most of a core.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SIGINT, SIGTERM and SIGHUP end the game through EndProgram, so that the music is
  // stopped and the window closed.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) EndOn(signal);
  // The kernel may otherwise let a sleep run 50 microseconds long, which the retrace would
  // have to spin away every frame.
  prctl(PR_SET_TIMERSLACK, TimerSlackNanoseconds);
}

void EndIfSignalled() {
  if (endSignal) EndProgram(128 + endSignal);
}

}  // namespace sdl

void EndProgram(int exitCode) {
  RunProgramEndHooks();
  CloseAudio();
  if (sdl::DisplayLost()) std::_Exit(exitCode);  // nothing of the window can be closed
  if (sdl::ExitScreenWanted(exitCode)) sdl::ShowExitScreen(ErrorLine());
  sdl::CloseWindow();
  SDL_Quit();
  std::exit(exitCode);
}
