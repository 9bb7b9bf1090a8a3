// The PC's clocks on the page: the emulated retrace schedule from the page's precise clock,
// and waits that hand the browser its turn (Asyncify keeps the game's loops as they are).
// A wait in a hidden tab lasts until the tab is shown; the game's loops then go on from
// the next retrace, as after any late wake.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "platform/platform.h"
#include "platform/web/backend.h"

// A hidden tab waits here until it is shown again: the game is paused, and only the
// music, which the audio output asks for by itself, goes on.
// JavaScript, which clang-format would take for C++:
// clang-format off
EM_ASYNC_JS(void, WaitUntilShown, (), {
  if (!document.hidden) return;
  await new Promise((resolve) => {
    const shown = () => {
      if (document.hidden) return;
      document.removeEventListener("visibilitychange", shown);
      resolve();
    };
    document.addEventListener("visibilitychange", shown);
  });
});
// clang-format on

namespace web {

namespace {
uint32_t turns = 0;
uint32_t waits = 0;
uint32_t lateWakes = 0;  // wakes more than a frame after their time: a retrace lost
// The end of a short delay not waited for yet: it ends before the next retrace, and every
// wait of the game goes at least that far.
double delayedUntil = 0;
}  // namespace

double Now() { return emscripten_get_now() / 1000.0; }

uint32_t GameWaits() { return waits; }

// The browser's timers are good to about a millisecond; the game's retrace loop lands in
// the right frame as long as a wake is less than a frame late.
void SleepUntil(double when) {
  ++turns;
  ++waits;
  delayedUntil = 0;
  if (EM_ASM_INT({ return document.hidden; })) {
    WaitUntilShown();
    return;
  }
  const double ms = (when - Now()) * 1000.0;
  emscripten_sleep(static_cast<unsigned>(std::max(0.0, std::ceil(ms))));
  if (Now() - when > FramePeriod) ++lateWakes;
}

}  // namespace web

// For the page's tests and measurements: how often the game has handed the browser its
// turn, and how often the browser woke it more than a frame late.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t kr_browser_turns() { return web::turns; }
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t kr_late_wakes() { return web::lateWakes; }

// A delay that ends before the next retrace hands the browser no turn of its own (a timer
// costs the page more than the frame's work): the game's next wait covers it, and a run of
// such delays waits once they reach the retrace. The game's passes keep their frames.
void DelayMs(unsigned milliseconds) {
  const double from = std::max(web::Now(), web::delayedUntil);
  const double until = from + milliseconds / 1000.0;
  if (until < NextRetraceAfter(web::Now())) {
    web::delayedUntil = until;
    ++web::waits;
    return;
  }
  for (;;) {
    web::PresentIfDue();
    const double now = web::Now();
    if (now >= until) return;
    web::SleepUntil(std::min(until, NextRetraceAfter(now)));
  }
}

// Hundredths of a second since midnight, as the DOS clock gives them.
uint32_t TimeOfDaySeed() {
  const double now = emscripten_date_now();
  const std::time_t seconds = static_cast<std::time_t>(now / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto hundredths = static_cast<uint32_t>(std::fmod(now, 1000.0) / 10);
  return static_cast<uint32_t>(((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 100) +
         hundredths;
}
