#include "music/music.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "config/config.h"
#include "graphics/surface.h"
#include "match/game_flow.h"
#include "match/match_state.h"
#include "tests/game/shell_fixture.h"

namespace {

constexpr uint64_t MaxBlock = 630;  // stereo frames pulled in one retrace, at most

int Loudness() {
  int loudest = 0;
  for (int16_t s : scripted::LastAudioBlock()) loudest = std::max(loudest, std::abs(int{s}));
  return loudest;
}

class MusicTest : public ShellTest {
 protected:
  MusicTest() { DetectSoundBlaster(); }
  ~MusicTest() override { FreeModule(CurrentModule); }

  void Load(const std::string& name, const Bytes& bytes) {
    WriteFile(name, bytes);
    LoadModule(ShortText(name), 0, CurrentModule);
  }
  // Retraces until the module reports its end; the audio frames rendered meanwhile.
  uint64_t FramesUntilEnded(uint64_t limit = 2000) {
    const uint64_t start = scripted::AudioFramesRendered();
    for (uint64_t i = 0; i < limit && !ModuleEnded(CurrentModule); ++i) WaitRetrace();
    return scripted::AudioFramesRendered() - start;
  }
};

TEST_F(MusicTest, EndIsReportedOnceTheSongHasPlayedAndClearedByPlayingAgain) {
  Load("kaksi.mod", ModFile(2));
  const uint64_t song = 2 * ModFramesPerOrder;
  for (int i = 0; i < 300; ++i) WaitRetrace();
  EXPECT_FALSE(ModuleEnded(CurrentModule)) << "nothing has played yet";

  PlayModule(CurrentModule);
  const uint64_t firstRun = FramesUntilEnded();
  // The end shows in the pull after the one that crossed it.
  EXPECT_GT(firstRun, song);
  EXPECT_LE(firstRun, song + 2 * MaxBlock);
  EXPECT_EQ(Loudness(), 0);

  PlayModule(CurrentModule);
  EXPECT_FALSE(ModuleEnded(CurrentModule));
  WaitRetrace();
  EXPECT_GT(Loudness(), 1000);
  const uint64_t secondRun = FramesUntilEnded();
  EXPECT_GT(secondRun, song) << "the second run starts from the first order";
  EXPECT_LE(secondRun, song + 2 * MaxBlock);
}

TEST_F(MusicTest, MusicCheckRepeatsAnEndedSongAndIgnoresOneStillPlaying) {
  Load("yksi.mod", ModFile(1));
  PlayModule(CurrentModule);
  for (int i = 0; i < 20; ++i) {
    MusicCheck();
    WaitRetrace();
  }
  const uint64_t rest = FramesUntilEnded();
  EXPECT_LT(rest, ModFramesPerOrder) << "the check restarted a song that had not ended";
  MusicCheck();
  EXPECT_FALSE(ModuleEnded(CurrentModule));
  WaitRetrace();
  EXPECT_GT(Loudness(), 1000);
}

TEST_F(MusicTest, SwitchModulePlaysTheChosenModuleFromItsStart) {
  Configuration.Sound = ShortText("1");
  Configuration.ModuleNames[1] = ShortText("pitka.mod");
  Configuration.ModuleNames[2] = ShortText("lyhyt.mod");
  WriteFile("lyhyt.mod", ModFile(1, 300));
  Load("pitka.mod", ModFile(4));
  PlayModule(CurrentModule);
  for (int i = 0; i < 100; ++i) WaitRetrace();

  MatchState.ModuleIndex = 2;
  SwitchModule();
  const uint64_t played = FramesUntilEnded();
  EXPECT_GT(played, ModFramesPerOrder);
  EXPECT_LE(played, ModFramesPerOrder + 2 * MaxBlock);
}

TEST_F(MusicTest, ModuleThatCannotBeDecodedPlaysSilenceAndNeverEnds) {
  std::mt19937 random(7);
  Bytes noise(4000);
  for (auto& b : noise) b = static_cast<uint8_t>(random());
  struct Case {
    const char* What;
    bool Exists;
    Bytes File;
  };
  for (const Case& c : {Case{"noise", true, noise}, Case{"empty file", true, Bytes{}},
                        Case{"no file", false, Bytes{}}}) {
    SCOPED_TRACE(c.What);
    FreeModule(CurrentModule);
    if (c.Exists)
      WriteFile("rikki.mod", c.File);
    else
      std::filesystem::remove("rikki.mod");
    LoadModule(ShortText("rikki.mod"), 0, CurrentModule);
    ASSERT_NE(CurrentModule, nullptr);
    PlayModule(CurrentModule);
    int loudest = 0;
    for (int i = 0; i < 300; ++i) {
      WaitRetrace();
      loudest = std::max(loudest, Loudness());
      ASSERT_FALSE(ModuleEnded(CurrentModule));
    }
    EXPECT_EQ(loudest, 0);
  }
}

TEST_F(MusicTest, WithoutAModuleNothingEndsAndTheCheckDoesNothing) {
  EXPECT_FALSE(ModuleEnded(nullptr));
  for (int i = 0; i < 10; ++i) {
    MusicCheck();
    WaitRetrace();
  }
  EXPECT_EQ(CurrentModule, nullptr);
  EXPECT_EQ(Loudness(), 0);
}

TEST_F(MusicTest, StopSilencesAndTheProgramEndReleasesTheMusic) {
  Load("yksi.mod", ModFile(1));
  PlayModule(CurrentModule);
  WaitRetrace();
  ASSERT_GT(Loudness(), 1000);
  StopModule();
  WaitRetrace();
  EXPECT_EQ(Loudness(), 0);

  PlayModule(CurrentModule);
  EXPECT_EQ(scripted::RunProgram([] { EndProgram(0); }), 0);
  EXPECT_EQ(CurrentModule, nullptr);
  const uint64_t rendered = scripted::AudioFramesRendered();
  WaitRetrace();
  EXPECT_EQ(scripted::AudioFramesRendered(), rendered) << "the output is still open";
}

}  // namespace
