// What the parts of the scripted machine tell each other.
#pragma once

#include <cstdint>

#include "platform/retrace_schedule.h"

namespace scripted {

constexpr double FrameMs = 1000.0 / RetraceHz;

// Advances virtual time to the given millisecond, beginning every retrace on the way.
void AdvanceTo(double ms);

// What TimeOfDaySeed returns.
uint32_t ClockSeed();

// Called as each retrace begins.
void PresentIfChanged();
void PullAudioForFrame();

// Back to the state of a fresh machine.
void ResetClock();
void ResetDisplay();
void ResetTextScreen();
void ResetKeyboard();
void ResetMouse();
void ResetAudio();

}  // namespace scripted
