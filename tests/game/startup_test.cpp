#include "game/startup.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "graphics/surface.h"
#include "match/match_state.h"
#include "music/music.h"
#include "tests/game/shell_fixture.h"

namespace {

const std::vector<std::string> FullReport = {
    "Kivirivipeli 2.0",
    "Linux-versio, alkuperäinen peli DOSille",
    "",
    "Luetaan asetukset...Tehty",
    "Etsitään hiiriajuria...Löytyi",
    "Asetetaan hiiren asetukset...Tehty",
    "Luetaan mouse.crs...Tehty",
    "Etsitään ranta.pcx...Löytyi",
    "Etsitään metsa.pcx...Löytyi",
    "Etsitään kaupunki.pcx...Löytyi",
    "Etsitään eka.mod...Löytyi",
    "Etsitään toka.mod...Löytyi",
    "Etsitään kolmas.mod...Löytyi",
    "Etsitään neljas.mod...Löytyi",
    "Etsitään viides.mod...Löytyi",
    "Asetetaan virtuaaliruudut...Tehty",
    "",
    "Kaikki OK. Paina mitä tahansa nappia aloittaaksesi pelin.",
};

// The report without the five module lines.
std::vector<std::string> ReportWithoutSound() {
  std::vector<std::string> lines = FullReport;
  lines.erase(lines.begin() + 10, lines.begin() + 15);
  return lines;
}

int LoudestSample(const std::vector<int16_t>& block) {
  int loudest = 0;
  for (int16_t s : block) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  return loudest;
}

class StartupTest : public ShellTest {
 protected:
  // Starts the program with "A" (the code of F7) at the prompt, so that it leaves as soon
  // as the menu is up; notes how loud the music was while the menu faded in.
  int RunToTheMenuAndLeave() {
    scripted::PressKey('A');
    scripted::At(40, [this] { MenuLoudness = LoudestSample(scripted::LastAudioBlock()); });
    return scripted::RunProgram(Startup);
  }
  int MenuLoudness = -1;
};

TEST_F(StartupTest, ReportsEveryFoundFileAndStartsTheFirstModuleWithSoundOn) {
  Directory.WriteStandardSet("1");
  EXPECT_EQ(RunToTheMenuAndLeave(), 0);
  EXPECT_EQ(StartupReport(), FullReport);
  EXPECT_GT(MenuLoudness, 1000);
}

TEST_F(StartupTest, AnySoundChoiceButOneSkipsTheModulesAndStaysSilent) {
  for (const std::string sound : {"2", "1 ", ""}) {
    SCOPED_TRACE("sound choice \"" + sound + "\"");
    scripted::Reset();
    Directory.WriteStandardSet(sound);
    for (const std::string& name : ModuleFiles) std::filesystem::remove(name);
    EXPECT_EQ(RunToTheMenuAndLeave(), 0);
    EXPECT_EQ(StartupReport(), ReportWithoutSound());
    EXPECT_EQ(MenuLoudness, 0);
    EXPECT_EQ(CurrentModule, nullptr);
  }
}

TEST_F(StartupTest, WithoutAnAudioDeviceTheGameSaysSoAndPlaysOnSilently) {
  scripted::SetAudioAvailable(false);
  Directory.WriteStandardSet("1");
  EXPECT_EQ(RunToTheMenuAndLeave(), 0);
  EXPECT_EQ(scripted::Transcript().front(), "Audio output: none, music is silent");
  EXPECT_EQ(StartupReport(), FullReport);
  EXPECT_EQ(scripted::AudioFramesRendered(), 0u);
}

TEST_F(StartupTest, MissingConfigurationStopsWithExitCodeOneBeforeTheMouse) {
  Directory.WriteStandardSet();
  std::filesystem::remove("kr2.cfg");
  scripted::PressKey('A');
  EXPECT_EQ(scripted::RunProgram(Startup), 1);
  EXPECT_EQ(scripted::ScreenLines(),
            (std::vector<std::string>{"Kivirivipeli 2.0", FullReport[1], "",
                                      "Luetaan asetukset...Asetustiedostoa kr2.cfg ei löytynyt"}));
  const auto mouse = scripted::MouseSettings();
  EXPECT_EQ(mouse.ResetCalls + mouse.SoftwareResetCalls, 0);
  EXPECT_EQ(mouse.Threshold + mouse.Vertical + mouse.RatioH + mouse.RatioV, 0);
  EXPECT_EQ(scripted::DisplayMode(), TextMode);
}

TEST_F(StartupTest, MissingFileEndsTheReportAtItsLineWithTheMouseLeftSetUp) {
  struct Case {
    std::string Removed;
    std::string Sound;
    std::size_t LinesBefore;  // report lines written before the failing one
  };
  for (const Case& c :
       {Case{"metsa.pcx", "1", 8}, Case{"kolmas.mod", "1", 12}, Case{"viides.mod", "1", 14}}) {
    SCOPED_TRACE(c.Removed);
    scripted::Reset();
    Directory.WriteStandardSet(c.Sound);
    std::filesystem::remove(c.Removed);
    scripted::PressKey('A');
    EXPECT_EQ(scripted::RunProgram(Startup), 1);
    std::vector<std::string> expected(FullReport.begin(), FullReport.begin() + c.LinesBefore);
    expected.push_back("Etsitään " + c.Removed + "...Ei löytynyt");
    EXPECT_EQ(scripted::ScreenLines(), expected);
    const auto mouse = scripted::MouseSettings();
    EXPECT_EQ(mouse.Threshold, 30);
    EXPECT_EQ(mouse.Vertical, 30);
    EXPECT_EQ(mouse.RatioH, 60);
    EXPECT_EQ(mouse.RatioV, 20);
    EXPECT_EQ(scripted::KeysWaiting(), 1);
  }
}

TEST_F(StartupTest, ConfigurationOneByteShortIsAnErrorExit) {
  Directory.WriteStandardSet();
  WriteFile("kr2.cfg", ConfigFile("1", ModuleFiles, PictureFiles, 2303));
  scripted::PressKey('A');
  EXPECT_EQ(scripted::RunProgram(Startup), 2);
  EXPECT_EQ(scripted::Transcript().back(), "Luetaan asetukset...");
  EXPECT_EQ(scripted::DisplayMode(), TextMode);
}

TEST_F(StartupTest, ConfigurationLongerThanNineRecordsIsReadAsItsFirst2304Bytes) {
  Directory.WriteStandardSet();
  // The tail names files that do not exist; the game must not look at them.
  Bytes file = ConfigFile("1", ModuleFiles, PictureFiles);
  const Bytes tail = ConfigFile("2", {"puuttuu.mod"}, {"puuttuu.pcx"}, 700);
  file.insert(file.end(), tail.begin(), tail.end());
  WriteFile("kr2.cfg", file);
  EXPECT_EQ(RunToTheMenuAndLeave(), 0);
  EXPECT_EQ(StartupReport(), FullReport);
  EXPECT_GT(MenuLoudness, 1000);
}

TEST_F(StartupTest, ExitProgramFadesOutPutsTheMouseBackAndSaysGoodbye) {
  Directory.WriteStandardSet("1");
  EXPECT_EQ(RunToTheMenuAndLeave(), 0);
  EXPECT_EQ(scripted::ScreenLines(), std::vector<std::string>{"Kiitos pelaamisesta!"});
  EXPECT_EQ(scripted::TextAttribute(), 7);
  EXPECT_EQ(scripted::DisplayMode(), TextMode);
  const auto mouse = scripted::MouseSettings();
  EXPECT_EQ(mouse.Threshold, 50);
  EXPECT_EQ(mouse.Vertical, 50);
  EXPECT_EQ(mouse.RatioH, 16);
  EXPECT_EQ(mouse.RatioV, 16);
  for (int i = 0; i < 256; ++i) {
    const DacColour c = GetDacColour(static_cast<uint8_t>(i));
    ASSERT_EQ(c.Red + c.Green + c.Blue, 0) << "colour " << i << " not faded out";
  }
  EXPECT_EQ(CurrentModule, nullptr);
}

}  // namespace
