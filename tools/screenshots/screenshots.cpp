// screenshots OUTDIR: plays the default data on the scripted machine and saves the main
// screens as PNG files for the README: the menu with the computer chosen for player 2, a game
// of two people with marks and a spent five, the screen saver.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/startup.h"
#include "match/match_state.h"
#include "platform/key_bytes.h"
#include "platform/scripted/scripted.h"
#include "tools/makedata/data_set.h"

namespace {

constexpr uint8_t F1 = keybyte::F1, F2 = keybyte::F2, F3 = keybyte::F3, F8 = keybyte::F8,
                  F10 = keybyte::F10, Right = keybyte::Right, Down = keybyte::Down,
                  Up = keybyte::Up;

struct Step {
  int AfterFrames;  // counted from the previous step
  std::function<void()> Act;
};

void Keys(std::initializer_list<uint8_t> scanCodes) {
  for (uint8_t code : scanCodes) scripted::PressExtended(code);
}

// Crosses along row 16 from the start cell, noughts under them; the fifth cross scores.
std::vector<Step> PlayFiveAcross() {
  std::vector<Step> steps;
  for (int i = 0; i < 5; ++i) {
    steps.push_back({8, [] { scripted::PressKey(13); }});
    steps.push_back({8, [] { Keys({Down}); }});
    if (i < 4) {
      steps.push_back({8, [] { scripted::PressKey(13); }});
      steps.push_back({8, [] { Keys({Up, Right}); }});
    }
  }
  // A few more marks of the second player, away from the five.
  for (int i = 0; i < 3; ++i) {
    steps.push_back({8, [] { Keys({Down, Down}); }});
    steps.push_back({8, [] { scripted::PressKey(13); }});
  }
  return steps;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screenshots OUTDIR\n");
    return 2;
  }
  const std::string out = argv[1];
  char work[] = "/tmp/kr-screenshots-XXXXXX";
  if (mkdtemp(work) == nullptr || chdir(work) != 0 || !makedata::WriteDataSet(".")) return 1;

  bool saved = true;
  const auto shoot = [&](const char* name) {
    return [&, name] { saved = scripted::SavePng(out + "/" + name) && saved; };
  };
  std::vector<Step> steps = {
      {5, [] { scripted::PressKey(' '); }},
      {250, [] { Keys({F2}); }},
      {20, [] { scripted::TypeText("Aino\r"); }},
      // The computer for player 2, under its own name while none is typed; then a person again.
      {20, [] { Keys({F8}); }},
      {60, shoot("menu.png")},
      {5, [] { Keys({F8}); }},
      {5, [] { Keys({F8}); }},
      {5, [] { Keys({F8}); }},
      {20, [] { Keys({F3}); }},
      {20, [] { scripted::TypeText("Eero\r"); }},
      {5, [] { Keys({F1}); }},
      {20, [] { Keys({F1}); }},
      {20, [] { Keys({F3}); }},  // a point game to five points
      {400, [] {}},
  };
  for (Step& step : PlayFiveAcross()) steps.push_back(step);
  steps.push_back({60, shoot("play.png")});
  steps.push_back({3200, shoot("saver.png")});  // 3000 idle passes start the star field
  steps.push_back({5, [] { scripted::PressKey(27); }});
  steps.push_back({200, [] { Keys({F10}); }});

  scripted::Reset();
  uint64_t frame = 0;
  for (Step& step : steps) {
    frame += step.AfterFrames;
    scripted::At(frame, step.Act);
  }
  scripted::SetFrameLimit(frame + 2000);
  const int code = scripted::RunProgram([] { Startup(); });
  std::filesystem::remove_all(work);
  if (code != 0 || !saved) {
    std::fprintf(stderr, "screenshots: the run ended with code %d%s\n", code,
                 saved ? "" : ", a picture could not be saved");
    return 1;
  }
  return 0;
}
