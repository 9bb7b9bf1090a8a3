// The terminal is put back as it was found on every way out: the program's end, and the
// signals that end or stop it. A signal that ends the program also removes the temporary
// file of a replacement in progress.
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <initializer_list>

#include "platform/posix/pending_file.h"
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

// Without SA_RESTART, so that a call that waits is interrupted rather than resumed.
void Handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(signal, &action, nullptr);
}

// The default action, once the handler returns: the conventional 128 + signal number.
void EndingSignal(int signal) {
  RemovePendingFile();
  RestoreTerminal();
  Handle(signal, SIG_DFL);
  raise(signal);
}

// Ctrl+Z: the shell gets its terminal back while we are stopped, and we take it again.
void StopSignal(int) {
  const auto was = static_cast<Mode>(mode);
  RestoreTerminal();
  Handle(SIGTSTP, SIG_DFL);
  // Blocked while its handler runs; it must stop us here, not after the handler is back.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(SIGTSTP);
  Handle(SIGTSTP, StopSignal);
  if (saved) Apply(was);
}

// From the program's start, whether or not the input is a terminal: the ending signals
// must find the temporary file of setup's write in any case. A signal ignored by whoever
// started us (nohup, a background job) stays ignored.
[[maybe_unused]] const bool handlersInstalled = [] {
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction inherited {};
    if (sigaction(s, nullptr, &inherited) == 0 && inherited.sa_handler != SIG_IGN)
      Handle(s, EndingSignal);
  }
  Handle(SIGTSTP, StopSignal);
  return true;
}();

bool InputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

bool Save() {
  if (!saved && InputIsTerminal() && tcgetattr(STDIN_FILENO, &original) == 0) {
    keys = original;
    keys.c_lflag &= ~(ICANON | ECHO);
    keys.c_cc[VMIN] = 1;
    keys.c_cc[VTIME] = 0;
    saved = true;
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
