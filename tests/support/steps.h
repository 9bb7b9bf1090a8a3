// A player's script for the scripted machine: steps in order, each acting once its wait
// since the step before has passed and its condition (if any) holds, at a retrace.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/key_bytes.h"
#include "platform/scripted/scripted.h"

struct Step {
  uint64_t Frames;  // retraces to wait after the step before acted
  std::function<void()> Act;
  std::function<bool()> When;  // empty: as soon as the wait is over
};

inline Step After(uint64_t frames, std::function<void()> act) {
  return {frames, std::move(act), {}};
}
inline Step Once(std::function<bool()> when, std::function<void()> act) {
  return {0, std::move(act), std::move(when)};
}

inline void PressKeys(std::initializer_list<uint8_t> characters) {
  for (uint8_t c : characters) scripted::PressKey(c);
}
inline void PressScanCodes(std::initializer_list<uint8_t> scanCodes) {
  for (uint8_t code : scanCodes) scripted::PressExtended(code);
}

constexpr uint64_t KeyFrames = 8;  // time for a key's bytes to be read

// From the start cell of a game: crosses along its row, noughts under them, all by keys;
// the fifth cross scores.
inline std::vector<Step> FiveCrossesAcrossByKeys() {
  constexpr uint8_t Enter = keybyte::Enter, Right = keybyte::Right, Down = keybyte::Down,
                    Up = keybyte::Up;
  std::vector<Step> steps;
  for (int i = 0; i < 5; ++i) {
    steps.push_back(After(KeyFrames, [] { PressKeys({Enter}); }));
    if (i == 4) break;
    steps.push_back(After(KeyFrames, [] { PressScanCodes({Down}); }));
    steps.push_back(After(KeyFrames, [] { PressKeys({Enter}); }));
    steps.push_back(After(KeyFrames, [] { PressScanCodes({Up, Right}); }));
  }
  return steps;
}

// Installs the steps on the machine; *done becomes true when the last one has acted.
inline void RunSteps(std::vector<Step> steps, std::shared_ptr<bool> done = nullptr) {
  struct Runner {
    std::vector<Step> Steps;
    std::size_t Next = 0;
    uint64_t LastActed = 0;
    std::shared_ptr<bool> Done;
  };
  auto runner = std::make_shared<Runner>(Runner{std::move(steps), 0, 0, std::move(done)});
  scripted::OnEveryFrame([runner](uint64_t frame) {
    while (runner->Next < runner->Steps.size()) {
      Step& step = runner->Steps[runner->Next];
      if (frame < runner->LastActed + step.Frames || (step.When && !step.When())) return;
      step.Act();
      runner->LastActed = frame;
      if (++runner->Next == runner->Steps.size() && runner->Done) *runner->Done = true;
    }
  });
}
