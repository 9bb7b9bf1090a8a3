// Standard error on /dev/null for a while: the libraries SDL tries in turn (ALSA without a
// sound card, Xlib refused by an X server) write their own complaints there, and the
// game's standard error is for its own error line.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace sdl {

class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    std::fflush(stderr);
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, STDERR_FILENO);
      close(null);
    }
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

}  // namespace sdl
