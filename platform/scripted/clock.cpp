// Virtual time: retraces at 70.086 Hz, delays, and the actions scripted for each frame.
#include <algorithm>
#include <functional>
#include <vector>

#include "platform/scripted/machine.h"
#include "platform/scripted/scripted.h"

namespace scripted {
namespace {

constexpr uint64_t DefaultFrameLimit = 1000000;

struct ScriptedAction {
  uint64_t Frame;
  uint64_t Order;  // actions of one frame run in the order they were scripted
  std::function<void()> Action;
};

uint64_t frame = 0;
double nowMs = 0;
uint64_t frameLimit = DefaultFrameLimit;
uint32_t clockSeed = 1;
uint64_t actionsScripted = 0;
std::vector<ScriptedAction> actions;
std::vector<std::function<void(uint64_t)>> everyFrame;

// Runs the actions of every frame begun so far, including those scripted by an action.
void RunDueActions() {
  for (;;) {
    auto due = std::min_element(actions.begin(), actions.end(), [](const auto& a, const auto& b) {
      return a.Frame != b.Frame ? a.Frame < b.Frame : a.Order < b.Order;
    });
    if (due == actions.end() || due->Frame > frame) return;
    const std::function<void()> action = std::move(due->Action);
    actions.erase(due);
    action();
  }
}

void BeginFrame() {
  if (frame >= frameLimit) throw FrameLimitReached{};
  ++frame;
  nowMs = frame * FrameMs;
  PresentIfChanged();
  PullAudioForFrame();
  RunDueActions();
  for (std::size_t i = 0; i < everyFrame.size(); ++i) everyFrame[i](frame);
}

}  // namespace

void AdvanceTo(double ms) {
  RunDueActions();
  while ((frame + 1) * FrameMs <= ms) BeginFrame();
  nowMs = std::max(nowMs, ms);
}

void ResetClock() {
  frame = 0;
  nowMs = 0;
  frameLimit = DefaultFrameLimit;
  clockSeed = 1;
  actionsScripted = 0;
  actions.clear();
  everyFrame.clear();
}

uint64_t Frame() { return frame; }
double VirtualMs() { return nowMs; }
void SetFrameLimit(uint64_t frames) { frameLimit = frames; }
void SetClockSeed(uint32_t seed) { clockSeed = seed; }

void At(uint64_t frameNumber, std::function<void()> action) {
  actions.push_back({frameNumber, actionsScripted++, std::move(action)});
}

void OnEveryFrame(std::function<void(uint64_t frame)> hook) {
  everyFrame.push_back(std::move(hook));
}

uint32_t ClockSeed() { return clockSeed; }

}  // namespace scripted

void WaitVerticalRetrace() { scripted::AdvanceTo((scripted::Frame() + 1) * scripted::FrameMs); }

void DelayMs(unsigned milliseconds) { scripted::AdvanceTo(scripted::VirtualMs() + milliseconds); }

uint32_t TimeOfDaySeed() { return scripted::ClockSeed(); }

// Work beside the game takes none of the virtual time: it is done at once.
void StartBackgroundWork(std::function<void()> work) { work(); }

bool BackgroundWorkDone() { return true; }
