/*
 * Writes kr2.cfg files of various contents and sizes and runs ReadConfiguration on them, checking
 * the exit code, the transcript and the global Configuration and ConfigRecords it fills. A missing
 * file ends with code 1 and a file that is too short with code 2. The last group checks how
 * SoundEnabled judges the sound record after a successful read.
 */
#include <cstring>

#include "config/config.h"
#include "tests/config/config_file.h"

namespace {

using Lines = std::vector<std::string>;

class ReadConfigurationTest : public ScratchDirectory {};

TEST_F(ReadConfigurationTest, CompleteFileFillsTheTextsAndKeepsTheRawRecords) {
  ConfigTexts texts;
  texts.Names[2] = "Mus\x84ik.mod";  // "Musäik.mod" in code page 437
  const std::vector<uint8_t> bytes = ConfigBytes(texts);
  WriteFile("kr2.cfg", bytes);

  EXPECT_EQ(scripted::RunProgram(ReadConfiguration), 0);

  EXPECT_EQ(scripted::Transcript(), Lines({"Luetaan asetukset...Tehty"}));
  EXPECT_EQ(Configuration.Sound, ShortText("1"));
  EXPECT_EQ(Configuration.ModuleNames[1], ShortText("m1.mod"));
  // ModuleNames counts from 1, so Names[2] arrives at index 3. The text stays in code page 437.
  EXPECT_EQ(Configuration.ModuleNames[3], ShortText("Mus\x84ik.mod"));
  EXPECT_EQ(Configuration.ModuleNames[5], ShortText("m5.mod"));
  EXPECT_EQ(Configuration.PictureNames[1], ShortText("p1.pcx"));
  EXPECT_EQ(Configuration.PictureNames[3], ShortText("p3.pcx"));
  // Compares the filler after each text too, so the records must be kept byte for byte.
  EXPECT_EQ(std::memcmp(ConfigRecords, bytes.data(), ConfigFileSize), 0);
}

TEST_F(ReadConfigurationTest, MissingFileStopsWithItsMessageAndExitCode1) {
  EXPECT_EQ(scripted::RunProgram(ReadConfiguration), 1);
  EXPECT_EQ(scripted::Transcript(),
            Lines({"Luetaan asetukset...Asetustiedostoa kr2.cfg ei löytynyt"}));
}

struct SizeCase {
  std::size_t Size;
  int ExitCode;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.Size << " bytes"; }

class ConfigFileSizeTest : public ScratchDirectory,
                           public ::testing::WithParamInterface<SizeCase> {};

TEST_P(ConfigFileSizeTest, ShortFileIsAnErrorExitAndALongOneIsReadToRecordNine) {
  std::vector<uint8_t> bytes = ConfigBytes({});
  // Cuts the file or pads it with a byte that differs from the filler.
  bytes.resize(GetParam().Size, 0x77);
  WriteFile("kr2.cfg", bytes);

  EXPECT_EQ(scripted::RunProgram(ReadConfiguration), GetParam().ExitCode);

  if (GetParam().ExitCode == 0) {
    EXPECT_EQ(scripted::Transcript(), Lines({"Luetaan asetukset...Tehty"}));
    // Only the first ConfigFileSize bytes are compared, as whatever follows record nine is
    // ignored.
    EXPECT_EQ(std::memcmp(ConfigRecords, bytes.data(), ConfigFileSize), 0);
    EXPECT_EQ(Configuration.PictureNames[3], ShortText("p3.pcx"));
  } else {
    // The opening text is already shown when the reading fails, and nothing is added to it.
    EXPECT_EQ(scripted::Transcript(), Lines({"Luetaan asetukset..."}));
  }
}

// Nine records of 256 bytes make 2304, so 2303 is one byte short and 2305 one too many.
INSTANTIATE_TEST_SUITE_P(Sizes, ConfigFileSizeTest,
                         ::testing::Values(SizeCase{0, 2}, SizeCase{2303, 2}, SizeCase{2304, 0},
                                           SizeCase{2305, 0}, SizeCase{70000, 0}));

struct SoundCase {
  const char* Record;
  bool Enabled;
};
void PrintTo(const SoundCase& c, std::ostream* os) { *os << '"' << c.Record << '"'; }

class SoundChoiceTest : public ScratchDirectory, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundChoiceTest, OnlyExactlyTheText1MeansMusic) {
  ConfigTexts texts;
  texts.Sound = GetParam().Record;
  // With this filler, code that ignored the length byte would take the empty record for "1" and
  // turn the music on.
  texts.Filler = '1';  // what follows the text never counts
  WriteFile("kr2.cfg", ConfigBytes(texts));
  // SoundEnabled looks at the loaded configuration, so a failed read would make the check below
  // meaningless.
  ASSERT_EQ(scripted::RunProgram(ReadConfiguration), 0);
  EXPECT_EQ(SoundEnabled(), GetParam().Enabled);
}

INSTANTIATE_TEST_SUITE_P(Records, SoundChoiceTest,
                         ::testing::Values(SoundCase{"1", true}, SoundCase{"2", false},
                                           SoundCase{"", false}, SoundCase{"1 ", false},
                                           SoundCase{" 1", false}, SoundCase{"11", false}));

}  // namespace
