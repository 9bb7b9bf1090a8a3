#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/scripted/scripted.h"

void EnterScratchDirectory() {
  static const bool entered = [] {
    char pattern[] = "/tmp/kr-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) std::abort();
    return true;
  }();
  (void)entered;
}

void RunAllowingExits(const std::function<void()>& routine) {
  try {
    routine();
  } catch (const scripted::ProgramEnded& end) {
    if (end.ExitCode != 1 && end.ExitCode != 2) {
      std::fprintf(stderr, "unexpected exit code %d\n", end.ExitCode);
      std::abort();
    }
  }
}
