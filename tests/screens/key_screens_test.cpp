// The default data played on the scripted machine, screen by screen at the moments a player
// sees most: each must look exactly like its approved picture in tests/screens/approved.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "game/startup.h"
#include "match/match_state.h"
#include "platform/key_bytes.h"
#include "tests/screens/approved_screen.h"
#include "tests/screens/default_data_folder.h"
#include "tests/support/steps.h"

namespace {

constexpr uint8_t F1 = keybyte::F1, F2 = keybyte::F2, F3 = keybyte::F3, F7 = keybyte::F7,
                  F10 = keybyte::F10;
constexpr uint8_t Esc = keybyte::Esc;
constexpr uint64_t MenuOpens = 250;  // the start-up key to the faded-in menu
constexpr uint64_t GameOpens = 500;  // a menu choice to play after the opening message

struct Run {
  const char* Name;
  std::vector<std::string> Shots;  // the screens it takes, in order
  std::vector<Step> (*Steps)(const std::function<void(const char*)>& shoot);
};

std::vector<Step> Join(std::vector<Step> first, const std::vector<Step>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

bool MoversScoreHidden() {
  const int mover = MatchState.CrossToMove ? 1 : 2;
  return MatchState.PulseGreyPhase[mover] != 0 && MatchState.PulseGreyCount[mover] >= 5;
}

// The report, the menu, the text field, the game types, a practice game with the quit
// question and its reply, the result, and the way out through the menu.
std::vector<Step> PracticeGame(const std::function<void(const char*)>& shoot) {
  std::vector<Step> opening = {
      After(5, [&] { shoot("startup"); }), After(0, [] { PressKeys({' '}); }),
      After(MenuOpens, [&] { shoot("menu"); }), After(0, [] { PressScanCodes({F2}); }),
      After(20, [] { scripted::TypeText("Ai"); }), After(20, [&] { shoot("text_field"); }),
      After(0, [] { scripted::TypeText("no\r"); }), After(20, [] { PressScanCodes({F1}); }),
      After(20, [&] { shoot("game_types"); }), After(0, [] { PressScanCodes({F2}); }),
      After(GameOpens, [&] { shoot("play"); }),
      // The question is asked while the pulse hides the mover's score: it shows both again.
      Once(MoversScoreHidden, [] { PressKeys({Esc}); }),
      After(KeyFrames, [&] { shoot("quit_question"); }), After(0, [] { PressKeys({'e'}); }),
      After(KeyFrames, [&] { shoot("quit_reply"); }),
      After(0,
            [] {
              PressKeys({'b', ' '});
            }),  // the pulse off, and the pointer hidden
  };
  return Join(Join(opening, FiveCrossesAcrossByKeys()),
              {After(60, [&] { shoot("result"); }), After(0, [] { PressKeys({' '}); }),
               After(MenuOpens + 200, [] { PressScanCodes({F7}); })});
}

// The point limits, a point game left idle into the saver, and F10 from play.
std::vector<Step> PointGameAndSaver(const std::function<void(const char*)>& shoot) {
  return {After(5, [] { PressKeys({' '}); }),
          After(MenuOpens, [] { PressScanCodes({F1}); }),
          After(20, [] { PressScanCodes({F1}); }),
          After(20, [&] { shoot("point_limits"); }),
          After(0, [] { PressScanCodes({F3}); }),
          Once([] { return MatchState.LastKey == 'o'; }, [&] { shoot("saver"); }),
          After(KeyFrames, [] { PressKeys({' '}); }),
          After(KeyFrames, [] { PressScanCodes({F10}); }),
          Once([] { return MatchState.LastKey == F10; }, [&] { shoot("leaving"); })};
}

// The points of a tournament's games, a quit from its first game, and F7 in the menu.
std::vector<Step> Tournament(const std::function<void(const char*)>& shoot) {
  return {After(5, [] { PressKeys({' '}); }),
          After(MenuOpens, [] { PressScanCodes({F1}); }),
          After(20, [] { PressScanCodes({F3}); }),
          After(20, [&] { shoot("tournament_points"); }),
          After(0, [] { PressScanCodes({F1}); }),
          After(GameOpens, [] { PressKeys({Esc}); }),
          After(KeyFrames, [] { PressKeys({'k'}); }),
          Once([] { return MatchState.QuitRequested != 0; }, [&] { shoot("quit_confirmed"); }),
          After(MenuOpens + 200, [] { PressScanCodes({F7}); })};
}

const Run Runs[] = {
    {"PracticeGame",
     {"startup", "menu", "text_field", "game_types", "play", "quit_question", "quit_reply",
      "result"},
     PracticeGame},
    {"PointGameAndSaver", {"point_limits", "saver", "leaving"}, PointGameAndSaver},
    {"Tournament", {"tournament_points", "quit_confirmed"}, Tournament},
};

void PrintTo(const Run& run, std::ostream* out) { *out << run.Name; }

class KeyScreensTest : public ::testing::TestWithParam<Run> {
 protected:
  void SetUp() override { data_.Enter("kr-screens-" + std::string(GetParam().Name)); }
  void TearDown() override { data_.Leave(); }
  DefaultDataFolder data_;
};

TEST_P(KeyScreensTest, LookAsApproved) {
  std::map<std::string, Screen> screens;
  std::vector<std::string> report;
  const auto shoot = [&](const char* name) {
    if (std::string(name) == "startup")
      report = scripted::ScreenLines();
    else
      screens[name] = CaptureScreen();
  };
  scripted::Reset();
  auto done = std::make_shared<bool>(false);
  RunSteps(GetParam().Steps(shoot), done);
  scripted::SetFrameLimit(20000);
  EXPECT_EQ(scripted::RunProgram([] { Startup(); }), 0);
  EXPECT_TRUE(*done) << "the script did not reach its end";

  std::filesystem::current_path(data_.Previous());  // differing screens are written here
  for (const std::string& name : GetParam().Shots) {
    SCOPED_TRACE(name);
    if (name == "startup") {
      EXPECT_EQ(CompareWithApproved(name, report), "");
      continue;
    }
    ASSERT_EQ(screens.count(name), 1u) << "not taken";
    EXPECT_EQ(CompareWithApproved(name, screens[name]), "");
  }
}

INSTANTIATE_TEST_SUITE_P(DefaultData, KeyScreensTest, ::testing::ValuesIn(Runs),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
