// Random play for the long runs (the monkey fuzz target and the soak): input bytes become
// keys, mouse moves, buttons and idle stretches, one step a frame, and the invariants of
// the running game are checked at every retrace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace monkey {

// Writes the default data set into the working directory.
void InstallDefaultData();

struct RunResult {
  bool InputExhausted;  // the run was stopped because the input ran out
  int ExitCode;         // otherwise the program's own exit code
  uint64_t Frames;
  int PointsScored;  // fives seen scored during the run
  int GamesWon;
};

// Runs the whole program from Startup on the scripted machine, fed by next() (which
// returns -1 when the input is spent), for at most maxFrames retraces. Aborts with a
// message when an invariant breaks or the program ends in a way it must not.
RunResult RunProgramWith(const std::function<int()>& next, uint64_t maxFrames = UINT64_MAX);

// The first broken invariant, or an empty text.
std::string BrokenInvariant();

}  // namespace monkey
