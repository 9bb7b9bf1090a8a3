// The PC's clocks on the page: the emulated retrace schedule from the page's precise clock,
// and waits that hand the browser its turn (Asyncify keeps the game's loops as they are).
// A wait in a hidden tab lasts until the tab is shown; the game's loops then go on from
// the next retrace, as after any late wake. A still picture sleeps over several retraces at
// once, until anything arrives (a key, the mouse, a message); the retraces slept over then
// come one by one without a wait, so the game counts its passes as before.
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

// Sleeps for the time or until Module.krWake is called (anything arrived) or the tab is
// hidden or shown; true when woken before the time. Module.krIdleUntil is the time the
// sleep ends unless woken, for the page's tests.
EM_ASYNC_JS(int, SleepUnlessWoken, (double ms), {
  return await new Promise((resolve) => {
    const end = (woken) => {
      clearTimeout(timer);
      document.removeEventListener("visibilitychange", wake);
      Module.krWake = null;
      Module.krIdleUntil = null;
      resolve(woken);
    };
    const wake = () => end(1);
    const timer = setTimeout(() => end(0), ms);
    document.addEventListener("visibilitychange", wake);
    Module.krWake = wake;
    Module.krIdleUntil = performance.now() + ms;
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

// A timer's wake costs the page more than a still pass: after these retraces with the
// picture unchanged and nothing arrived, one wait sleeps over up to IdleRetraces. A change
// after a still spell can show up to IdleRetraces - 1 retraces late; input ends the sleep.
constexpr int StillRetracesBeforeIdle = 8;
constexpr int IdleRetraces = 8;
int stillRetraces = 0;
int owedRetraces = 0;  // slept over, not yet returned to the game
uint32_t arrivals = 0, arrivalsSeen = 0;

int RetraceIndex(double when) { return static_cast<int>(std::floor(when * RetraceHz)); }

bool HiddenTab() {
  return EM_ASM_INT({ return document.hidden; });
}

// Sleeps over up to IdleRetraces retraces, the first at the next retrace, and owes the game
// those that passed.
void SleepOverRetraces() {
  ++turns;
  ++waits;
  delayedUntil = 0;
  const double from = Now();
  const int firstIndex = RetraceIndex(from) + 1;
  const double first = NextRetraceAfter(from);
  const double last = first + (IdleRetraces - 1) * FramePeriod;
  const bool woken = SleepUnlessWoken(std::ceil((last - from) * 1000.0)) != 0;
  const double now = Now();
  if (now < first) {
    SleepUntil(first);  // woken before the first: the game's retrace is still to come
    return;
  }
  if (!woken && now - last > FramePeriod) ++lateWakes;
  const int passed = RetraceIndex(now) - firstIndex + 1;
  owedRetraces = std::clamp(passed - 1, 0, IdleRetraces - 1);
}

}  // namespace

double Now() { return emscripten_get_now() / 1000.0; }

uint32_t GameWaits() { return waits; }

// The browser's timers are good to about a millisecond; the game's retrace loop lands in
// the right frame as long as a wake is less than a frame late.
void SleepUntil(double when) {
  ++turns;
  ++waits;
  delayedUntil = 0;
  if (HiddenTab()) {
    WaitUntilShown();
    return;
  }
  const double ms = (when - Now()) * 1000.0;
  emscripten_sleep(static_cast<unsigned>(std::max(0.0, std::ceil(ms))));
  if (Now() - when > FramePeriod) ++lateWakes;
}

void SleepToRetrace() {
  if (arrivals != arrivalsSeen) {
    arrivalsSeen = arrivals;
    stillRetraces = 0;
  }
  if (owedRetraces > 0) {
    --owedRetraces;
    ++waits;
    delayedUntil = 0;  // the retrace is past, and so is any short delay before it
  } else if (stillRetraces >= StillRetracesBeforeIdle && !HiddenTab()) {
    SleepOverRetraces();
  } else {
    SleepUntil(NextRetraceAfter(Now()));
  }
  ++stillRetraces;
}

void PictureChanged() { stillRetraces = 0; }

void Arrived() {
  ++arrivals;
  EM_ASM({
    if (Module.krWake) Module.krWake();
  });
}

}  // namespace web

// For the page's tests and measurements: how often the game has handed the browser its
// turn, and how often the browser woke it more than a frame late.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t kr_browser_turns() { return web::turns; }
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t kr_late_wakes() { return web::lateWakes; }

// For the page's scripts: something the game waits for arrived (a worker's answer, a
// message from the server).
extern "C" EMSCRIPTEN_KEEPALIVE void kr_wake() { web::Arrived(); }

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
