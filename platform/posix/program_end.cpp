#include "platform/posix/program_end.h"

#include <vector>

#include "platform/platform.h"

namespace {
std::vector<void (*)()> hooks;
}

void AtProgramEnd(void (*hook)()) { hooks.push_back(hook); }

void RunProgramEndHooks() {
  // Taken out first: a hook that ends the program again must not run the list twice.
  std::vector<void (*)()> due;
  due.swap(hooks);
  for (auto it = due.rbegin(); it != due.rend(); ++it) (*it)();
}

void ForgetProgramEndHooks() { hooks.clear(); }
