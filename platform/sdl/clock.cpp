// The PC's clocks: the steady clock the retrace schedule runs on, delays and the time of day.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#include "platform/platform.h"
#include "platform/sdl/backend.h"

namespace sdl {
namespace {

using Clock = std::chrono::steady_clock;

// With the timer slack made small, a sleep wakes up late by some tens of microseconds;
// the rest is waited out.
constexpr double SpinSeconds = 0.00006;

const Clock::time_point epoch = Clock::now();

}  // namespace

double Now() { return std::chrono::duration<double>(Clock::now() - epoch).count(); }

void SleepUntil(double when) {
  const double sleepTo = when - SpinSeconds;
  if (Now() < sleepTo)
    std::this_thread::sleep_until(epoch + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(sleepTo)));
  while (Now() < when) {
  }
}

}  // namespace sdl

void DelayMs(unsigned milliseconds) {
  const double until = sdl::Now() + milliseconds / 1000.0;
  for (;;) {
    sdl::PumpEvents();
    sdl::PresentIfDue();
    const double now = sdl::Now();
    if (now >= until) return;
    sdl::SleepUntil(std::min(until, NextRetraceAfter(now)));
  }
}

// Hundredths of a second since midnight, as the DOS clock gives them.
uint32_t TimeOfDaySeed() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto hundredths =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000 /
      10;
  return static_cast<uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100 +
                               hundredths);
}
