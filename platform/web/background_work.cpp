// The page has one thread for the game: work beside it is done at once, between two passes.
#include "platform/platform.h"

void StartBackgroundWork(std::function<void()> work) { work(); }

bool BackgroundWorkDone() { return true; }
