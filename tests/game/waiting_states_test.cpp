// The whole program on the standard set with sound, held in each of the places where it
// waits for the players. The menu, its sub-menus, the text field and the saver start an
// ended module again; the result waits and the quit question do not, as on DOS: the next
// pass of play or the menu does.
#include <gtest/gtest.h>

#include <memory>

#include "game/startup.h"
#include "match/match_state.h"
#include "music/music.h"
#include "tests/game/shell_fixture.h"
#include "tests/support/steps.h"

namespace {

constexpr uint8_t F1 = 59, F2 = 60, F7 = 65, F10 = 68, Esc = 27;
constexpr uint64_t MenuOpens = 250, GameOpens = 500;
constexpr uint64_t HeldFrames = 400;  // a little over four runs of the one-order module

struct WaitingState {
  const char* Name;
  bool RestartsTheMusic;
  std::vector<Step> (*Reach)();  // from the start-up prompt into the wait
  std::vector<Step> (*Leave)();  // from the wait out of the program
};

void PrintTo(const WaitingState& state, std::ostream* out) { *out << state.Name; }

std::vector<Step> Prompt() {
  return {After(5, [] { PressKeys({' '}); })};
}
std::vector<Step> Then(std::vector<Step> steps, const std::vector<Step>& more) {
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}
std::vector<Step> IntoPracticeGame() {
  return Then(Prompt(), {After(MenuOpens, [] { PressScanCodes({F1}); }),
                         After(20, [] { PressScanCodes({F2}); }), After(GameOpens, [] {})});
}
std::vector<Step> F10FromPlay() {
  return {After(KeyFrames, [] { PressScanCodes({F10}); })};
}
std::vector<Step> F7FromTheMenu() {
  return {After(KeyFrames, [] { PressScanCodes({F7}); })};
}

const WaitingState States[] = {
    {"Menu", true, [] { return Then(Prompt(), {After(MenuOpens, [] {})}); }, F7FromTheMenu},
    {"SubMenu", true,
     [] { return Then(Prompt(), {After(MenuOpens, [] { PressScanCodes({F1}); })}); },
     [] {
       return Then({After(0, [] { PressScanCodes({F2}); }), After(GameOpens, [] {})},
                   F10FromPlay());
     }},
    {"TextField", true,
     [] { return Then(Prompt(), {After(MenuOpens, [] { PressScanCodes({F2}); })}); },
     [] { return Then({After(0, [] { PressKeys({13}); })}, F7FromTheMenu()); }},
    {"Saver", true,
     [] {
       return Then(IntoPracticeGame(), {Once([] { return MatchState.LastKey == 'o'; }, [] {})});
     },
     [] { return Then({After(0, [] { PressKeys({' '}); })}, F10FromPlay()); }},
    {"ResultWait", false,
     [] {
       return Then(Then(IntoPracticeGame(), FiveCrossesAcrossByKeys()),
                   {Once([] { return MatchState.Wins[1] == 1; }, [] {})});
     },
     [] {
       return Then({After(0, [] { PressKeys({' '}); }), After(MenuOpens + 200, [] {})},
                   F7FromTheMenu());
     }},
    {"QuitQuestion", false,
     [] { return Then(IntoPracticeGame(), {After(0, [] { PressKeys({Esc}); })}); },
     [] { return Then({After(0, [] { PressKeys({'e'}); })}, F10FromPlay()); }},
};

class WaitingStateTest : public ShellTest, public ::testing::WithParamInterface<WaitingState> {};

// Held in a wait that restarts the music, the module ends again and again and is never found
// ended at two retraces in a row; in one that does not, it ends once and stays ended.
TEST_P(WaitingStateTest, RestartsAnEndedModuleOrLeavesItEnded) {
  Directory.WriteStandardSet("1");
  bool holding = false;
  int restarts = 0, endedInARow = 0, longestEnded = 0;
  scripted::OnEveryFrame([&](uint64_t) {
    if (!holding) return;
    if (ModuleEnded(CurrentModule)) {
      longestEnded = std::max(longestEnded, ++endedInARow);
    } else {
      restarts += endedInARow > 0;
      endedInARow = 0;
    }
  });
  std::vector<Step> steps = GetParam().Reach();
  steps.push_back(After(0, [&] { holding = true; }));
  steps.push_back(After(HeldFrames, [&] { holding = false; }));
  auto done = std::make_shared<bool>(false);
  RunSteps(Then(steps, GetParam().Leave()), done);
  scripted::SetFrameLimit(20000);
  EXPECT_EQ(scripted::RunProgram([] { Startup(); }), 0);
  ASSERT_TRUE(*done);
  if (GetParam().RestartsTheMusic) {
    EXPECT_GE(restarts, 3);
    EXPECT_LE(longestEnded, 1);
  } else {
    EXPECT_EQ(restarts, 0);
    EXPECT_GE(longestEnded, static_cast<int>(HeldFrames) / 2);
  }
}

bool PaletteBlack() {
  for (int i = 0; i < 256; ++i) {
    const DacColour c = GetDacColour(static_cast<uint8_t>(i));
    if (c.Red + c.Green + c.Blue > 0) return false;
  }
  return true;
}

// Player 1's five, finished with Enter on the start cell, so that the pointer never leaves
// its home and the next game sees no movement that would clear the idle count.
void FourCrossesBeforeHome() {
  constexpr int HomeCol = 26, HomeRow = 16;
  for (int col = HomeCol - 4; col < HomeCol; ++col) MatchState.Board[col][HomeRow] = Cross;
  PressKeys({13});
}

// A result wait counts idle passes; the menu after it starts the count again, fades out
// when left, and the next game's saver comes at its 3000th idle pass, not later. The five
// is finished with Enter on the start cell, so that the pointer never leaves its home and
// the next game sees no movement that would clear the count.
TEST_F(ShellTest, TheMenuStartsTheIdleCountAgainAndTheSaverComesAtPass3000) {
  Directory.WriteStandardSet("1");
  constexpr uint64_t LongResultWait = 2500;
  uint64_t leftMenu = 0, saverFrame = 0;
  int idleAtSaver = 0;
  bool fadedOut = false;
  scripted::OnEveryFrame([&](uint64_t) {
    if (leftMenu != 0 && saverFrame == 0 && PaletteBlack()) fadedOut = true;
  });
  std::vector<Step> steps =
      Then(IntoPracticeGame(), {
                                   After(0, FourCrossesBeforeHome),
                                   Once([] { return MatchState.Wins[1] == 1; }, [] {}),
                                   After(LongResultWait, [] { PressKeys({' '}); }),
                                   After(MenuOpens + 200, [] { PressScanCodes({F1}); }),
                                   After(20,
                                         [&] {
                                           PressScanCodes({F2});
                                           leftMenu = scripted::Frame();
                                         }),
                                   Once([] { return MatchState.LastKey == 'o'; },
                                        [&] {
                                          saverFrame = scripted::Frame();
                                          idleAtSaver = MatchState.IdleCounter;
                                        }),
                                   After(KeyFrames, [] { PressKeys({' '}); }),
                               });
  auto done = std::make_shared<bool>(false);
  RunSteps(Then(steps, F10FromPlay()), done);
  scripted::SetFrameLimit(30000);
  EXPECT_EQ(scripted::RunProgram([] { Startup(); }), 0);
  ASSERT_TRUE(*done);
  EXPECT_TRUE(fadedOut) << "the menu was left without its fade-out";
  EXPECT_GE(saverFrame - leftMenu, 3000u);
  EXPECT_EQ(idleAtSaver, 3001) << "one saver pass after it started at 3000";
}

// The menu that follows a game starts the chosen module again from its beginning: its next
// end is a whole module away from the menu's opening, not where play left it. The game is
// won just after play restarted the module, so that it runs on through the menu's opening.
TEST_F(ShellTest, ReturningToTheMenuStartsTheModuleAgain) {
  Directory.WriteStandardSet("1");
  constexpr uint8_t F4 = 62;
  constexpr uint64_t FifthModuleFrames = 5 * ModFramesPerOrder;  // audio frames
  bool playing = false, endedInPlay = false, restartedInPlay = false, returning = false;
  uint64_t menuOpened = 0, endedAfter = 0;
  scripted::OnEveryFrame([&](uint64_t) {
    const bool ended = ModuleEnded(CurrentModule);
    if (playing && !restartedInPlay) {
      endedInPlay = endedInPlay || ended;
      restartedInPlay = endedInPlay && !ended;
    }
    if (!returning || endedAfter != 0) return;
    if (menuOpened == 0 && PaletteBlack()) menuOpened = scripted::AudioFramesRendered();
    if (menuOpened != 0 && ended) endedAfter = scripted::AudioFramesRendered() - menuOpened;
  });
  constexpr int HomeCol = 26, HomeRow = 16;
  std::vector<Step> steps =
      Then(Prompt(), {
                         After(MenuOpens,
                               [] {
                                 PressScanCodes({F4, F4, F4, F4});
                               }),
                         After(20, [] { PressScanCodes({F1}); }),
                         After(20, [] { PressScanCodes({F2}); }),
                         After(GameOpens, [&] { playing = true; }),
                         Once([&] { return restartedInPlay; },
                              [] {
                                for (int col = HomeCol - 4; col < HomeCol; ++col)
                                  MatchState.Board[col][HomeRow] = Cross;
                                PressKeys({13});
                              }),
                         Once([] { return MatchState.Wins[1] == 1; },
                              [&] {
                                PressKeys({' '});
                                returning = true;
                              }),
                         Once([&] { return endedAfter != 0; }, [] {}),
                     });
  auto done = std::make_shared<bool>(false);
  RunSteps(Then(steps, F7FromTheMenu()), done);
  scripted::SetFrameLimit(20000);
  EXPECT_EQ(scripted::RunProgram([] { Startup(); }), 0);
  ASSERT_TRUE(*done);
  EXPECT_EQ(MatchState.ModuleIndex, 5);
  EXPECT_GT(endedAfter, FifthModuleFrames);
}

// The waits of the quit question and of a result count idle passes past 3000 and never start
// the saver; play starts it only when the count equals 3000. The answer to the question is
// a key of play, which clears the count. Between the games of a tournament nothing does: the
// next game goes on from above 3000 and its saver waits until the count wraps round to 3000.
struct IdleWait {
  const char* Name;
  std::vector<Step> (*Reach)();
  uint8_t Leave;  // the key that ends the wait
  bool CountCarriesOver;
};

void PrintTo(const IdleWait& wait, std::ostream* out) { *out << wait.Name; }

const IdleWait IdleWaits[] = {
    {"QuitQuestion", [] { return Then(IntoPracticeGame(), {After(0, [] { PressKeys({Esc}); })}); },
     'e', false},
    {"ResultWaitInATournament",
     [] {
       constexpr uint8_t F3 = 61;
       return Then(Prompt(), {After(MenuOpens, [] { PressScanCodes({F1}); }),
                              After(20, [] { PressScanCodes({F3}); }),  // two wins
                              After(20, [] { PressScanCodes({F1}); }),  // one point a win
                              After(GameOpens, FourCrossesBeforeHome),
                              Once([] { return MatchState.Wins[1] == 1; }, [] {})});
     },
     ' ', true},
};

class IdleWaitTest : public ShellTest, public ::testing::WithParamInterface<IdleWait> {};

TEST_P(IdleWaitTest, PassesThe3000thIdlePassWithoutTheSaverWhichPlayStartsAtExactly3000) {
  constexpr uint64_t LongWait = 3200;
  Directory.WriteStandardSet("0");
  enum { Reaching, Waiting, Playing, Saving } phase = Reaching;
  int mostIdleInWait = 0, mostIdleInPlay = 0, idleAtSaver = 0;
  bool saverInWait = false;
  uint64_t left = 0, saverFrame = 0;
  scripted::OnEveryFrame([&](uint64_t) {
    const bool saving = MatchState.LastKey == 'o';
    if (phase == Waiting) {
      mostIdleInWait = std::max<int>(mostIdleInWait, MatchState.IdleCounter);
      saverInWait = saverInWait || saving;
    }
    if (phase == Playing && !saving)
      mostIdleInPlay = std::max<int>(mostIdleInPlay, MatchState.IdleCounter);
  });
  std::vector<Step> steps =
      Then(GetParam().Reach(), {
                                   After(0, [&] { phase = Waiting; }),
                                   After(LongWait,
                                         [&] {
                                           PressKeys({GetParam().Leave});
                                           phase = Playing;
                                           left = scripted::Frame();
                                         }),
                                   Once([] { return MatchState.LastKey == 'o'; },
                                        [&] {
                                          phase = Saving;
                                          saverFrame = scripted::Frame();
                                          idleAtSaver = MatchState.IdleCounter;
                                        }),
                                   After(KeyFrames, [] { PressKeys({' '}); }),
                               });
  auto done = std::make_shared<bool>(false);
  RunSteps(Then(steps, F10FromPlay()), done);
  scripted::SetFrameLimit(80000);
  EXPECT_EQ(scripted::RunProgram([] { Startup(); }), 0);
  ASSERT_TRUE(*done);
  EXPECT_GT(mostIdleInWait, 3000);
  EXPECT_FALSE(saverInWait);
  EXPECT_EQ(idleAtSaver, 3001) << "one saver pass after it started at 3000";
  if (GetParam().CountCarriesOver) {
    EXPECT_EQ(mostIdleInPlay, 65535) << "the count did not wrap round before the saver";
  } else {
    EXPECT_GE(saverFrame - left, 3000u);
    EXPECT_LE(saverFrame - left, 3100u) << "the answer did not clear the count";
  }
}

INSTANTIATE_TEST_SUITE_P(Program, IdleWaitTest, ::testing::ValuesIn(IdleWaits),
                         [](const auto& info) { return std::string(info.param.Name); });

INSTANTIATE_TEST_SUITE_P(Program, WaitingStateTest, ::testing::ValuesIn(States),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
