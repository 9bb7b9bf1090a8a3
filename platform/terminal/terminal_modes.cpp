// The terminal is put back as it was found on every way out: the program's end, and the
// signals that end or stop it.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <initializer_list>

#include "platform/terminal/terminal.h"

namespace terminal {
namespace {

enum class Mode { AsFound, Keys };

bool saved = false;
termios original;
termios keys;
volatile sig_atomic_t mode = static_cast<sig_atomic_t>(Mode::AsFound);

void Apply(Mode wanted) {
  tcsetattr(STDIN_FILENO, TCSANOW, wanted == Mode::Keys ? &keys : &original);
  mode = static_cast<sig_atomic_t>(wanted);
}

void EndingSignal(int signal) {
  RestoreTerminal();
  ::signal(signal, SIG_DFL);
  raise(signal);
}

// Ctrl+Z: the shell gets its terminal back while we are stopped, and we take it again.
void StopSignal(int) {
  const auto was = static_cast<Mode>(mode);
  RestoreTerminal();
  signal(SIGTSTP, SIG_DFL);
  // Blocked while its handler runs; it must stop us here, not after the handler is back.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  signal(SIGTSTP, StopSignal);
  Apply(was);
}

void InstallHandlers() {
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) signal(s, EndingSignal);
  signal(SIGTSTP, StopSignal);
}

bool InputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

bool Save() {
  if (!saved && InputIsTerminal() && tcgetattr(STDIN_FILENO, &original) == 0) {
    keys = original;
    keys.c_lflag &= ~(ICANON | ECHO);
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    saved = true;
    InstallHandlers();
  }
  return saved;
}

}  // namespace

void UseKeyMode() {
  if (Save() && static_cast<Mode>(mode) != Mode::Keys) Apply(Mode::Keys);
}

void UseLineMode() {
  if (Save() && static_cast<Mode>(mode) != Mode::AsFound) Apply(Mode::AsFound);
}

void RestoreTerminal() {
  if (saved && static_cast<Mode>(mode) != Mode::AsFound) {
    tcsetattr(STDIN_FILENO, TCSANOW, &original);
    mode = static_cast<sig_atomic_t>(Mode::AsFound);
  }
}

}  // namespace terminal
