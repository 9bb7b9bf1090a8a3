// The text screen on a terminal: plain UTF-8 text at the cursor on standard output.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {

constexpr uint8_t LightGrey = 7;

// The ANSI colour number of each of the eight CGA colours.
constexpr int AnsiOfCga[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void WriteOut(const std::string& utf8) {
  // A closed pipe is a console error like any other, not a silent death.
  [[maybe_unused]] static const bool pipeIgnored = signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  std::size_t done = 0;
  while (done < utf8.size()) {
    const ssize_t n = write(STDOUT_FILENO, utf8.data() + done, utf8.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ErrorExit(std::string("standard output: ") + std::strerror(errno));
    done += static_cast<std::size_t>(n);
  }
}

// Screen control only goes to a terminal; a log or a pipe gets the text alone.
bool OutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

}  // namespace

// The text may hold a name from the disk: its control bytes are shown, not obeyed.
void WriteText(std::string_view cp437Text) { WriteOut(Printable(cp437::ToUtf8(cp437Text))); }

void WriteTextLine(std::string_view cp437Text) {
  WriteOut(Printable(cp437::ToUtf8(cp437Text)) + "\n");
}

void ClearTextScreen() {
  if (OutputIsTerminal()) WriteOut("\x1b[H\x1b[2J");
}

void SetTextAttribute(uint8_t colour) {
  if (!OutputIsTerminal()) return;
  if (colour == LightGrey) {
    WriteOut("\x1b[0m");
    return;
  }
  const int foreground = (colour & 8 ? 90 : 30) + AnsiOfCga[colour & 7];
  const int background = 40 + AnsiOfCga[(colour >> 4) & 7];
  WriteOut("\x1b[" + std::to_string(foreground) + ";" + std::to_string(background) + "m");
}
