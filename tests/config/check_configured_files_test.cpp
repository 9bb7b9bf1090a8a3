/*
 * Runs CheckConfiguredFiles in a scratch directory and compares its transcript and exit code. The
 * check works on the configuration that ReadConfiguration has loaded, so each test creates the
 * files it wants found, and Check then writes kr2.cfg and runs both programs in that order.
 */
#include "config/config.h"
#include "tests/config/config_file.h"

namespace {

using Lines = std::vector<std::string>;

class CheckConfiguredFilesTest : public ScratchDirectory {
 protected:
  // Reads a configuration naming the files of ConfigTexts, then runs the check.
  int Check(const ConfigTexts& texts) {
    WriteFile("kr2.cfg", ConfigBytes(texts));
    EXPECT_EQ(scripted::RunProgram(ReadConfiguration), 0);
    // Drops the output of the reading, so that the transcript holds the lines of the check alone.
    scripted::Reset();
    return scripted::RunProgram(CheckConfiguredFiles);
  }
  void TouchAll(const ConfigTexts& texts) {
    for (const std::string& name : texts.Names) Touch(name);
  }
};

// Pictures come first here, although the configuration file lists the modules before them.
const Lines AllFound = {"Etsitään p1.pcx...Löytyi", "Etsitään p2.pcx...Löytyi",
                        "Etsitään p3.pcx...Löytyi", "Etsitään m1.mod...Löytyi",
                        "Etsitään m2.mod...Löytyi", "Etsitään m3.mod...Löytyi",
                        "Etsitään m4.mod...Löytyi", "Etsitään m5.mod...Löytyi"};

TEST_F(CheckConfiguredFilesTest, WithSoundOnEveryPictureThenEveryModuleIsFound) {
  ConfigTexts texts;
  TouchAll(texts);
  EXPECT_EQ(Check(texts), 0);
  EXPECT_EQ(scripted::Transcript(), AllFound);
}

TEST_F(CheckConfiguredFilesTest, WithoutSoundTheModulesAreNeitherShownNorLookedFor) {
  ConfigTexts texts;
  texts.Sound = "2";
  Touch("p1.pcx"), Touch("p2.pcx"), Touch("p3.pcx");
  EXPECT_EQ(Check(texts), 0);
  // The first three lines are the pictures; no module line may follow.
  EXPECT_EQ(scripted::Transcript(), Lines(AllFound.begin(), AllFound.begin() + 3));
}

TEST_F(CheckConfiguredFilesTest, MissingModuleEndsItsLineAndTheProgramWithExitCode1) {
  ConfigTexts texts;
  TouchAll(texts);
  std::filesystem::remove("m3.mod");
  std::filesystem::remove("m4.mod");  // never reached
  EXPECT_EQ(Check(texts), 1);
  // Three pictures and two modules are found before m3.mod.
  Lines expected(AllFound.begin(), AllFound.begin() + 5);
  expected.push_back("Etsitään m3.mod...Ei löytynyt");
  EXPECT_EQ(scripted::Transcript(), expected);
}

TEST_F(CheckConfiguredFilesTest, MissingPictureStopsBeforeTheModules) {
  ConfigTexts texts;
  TouchAll(texts);
  std::filesystem::remove("p2.pcx");
  EXPECT_EQ(Check(texts), 1);
  EXPECT_EQ(scripted::Transcript(),
            Lines({"Etsitään p1.pcx...Löytyi", "Etsitään p2.pcx...Ei löytynyt"}));
}

TEST_F(CheckConfiguredFilesTest, NamesAreShownAndOpenedAsCodePage437Text) {
  ConfigTexts texts;
  texts.Sound = "2";
  // The five modules come first in Names, so index 5 is the first picture.
  texts.Names[5] = "J\x84\x84.PCX";  // "Jää.PCX"
  // The file is in lower case and UTF-8 while the configured name has capitals, so the lookup must
  // convert the name and ignore case.
  Touch("jää.pcx"), Touch("p2.pcx"), Touch("p3.pcx");
  EXPECT_EQ(Check(texts), 0);
  EXPECT_EQ(scripted::Transcript()[0], "Etsitään Jää.PCX...Löytyi");
}

}  // namespace
