#include "tests/setup/setup_run.h"

namespace {

const std::string Opening =
    "Kivirivipeli 2.0 Setup\n\n"
    "1. Soundblaster\n"
    "2. Ei ääniä\n"
    "? ";
const std::string SoundChosen =
    "1\n"
    "Soundblaster valittu\n"
    "\n"
    "Haluatko muuttaa soitettavien moduleiden listaa? (K/E)\n"
    "? ";
const std::string PictureQuestion =
    "\n"
    "Haluatko muuttaa taustakuvien listaa? (K/E)\n"
    "? ";

// An old file whose sound record and name records all carry bytes after their texts.
ConfigTexts OldTexts() {
  ConfigTexts texts;
  texts.Sound = "2";
  texts.Names = {"old-module-1.mod", "old-module-2.mod",  "old-module-3.mod",  "old-module-4.mod",
                 "old-module-5.mod", "old-picture-1.pcx", "old-picture-2.pcx", "old-picture-3.pcx"};
  return texts;
}

class NoSoundTest : public SetupProgramTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NoSoundTest, NoSoundChangesOnlyTheSoundRecord) {
  const std::vector<uint8_t> old = ConfigBytes(OldTexts());
  WriteFile("kr2.cfg", old);

  const Outcome run = RunSetup(GetParam());

  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Output, Opening + "2\nEi ääniä - valittu\n" + PictureQuestion + "E\n");
  EXPECT_EQ(run.Errors, "");
  std::vector<uint8_t> expected = old;
  PutSoundChoice(expected, '2');
  EXPECT_EQ(ReadBytes("kr2.cfg"), expected);
}

// The keys a terminal sends as escape sequences (Home, F1, F1, Ctrl+Right, PgDn here) are
// extended keys: the digits inside them are not a sound choice.
INSTANTIATE_TEST_SUITE_P(Answers, NoSoundTest,
                         ::testing::Values("2E",
                                           "\x1b[1~\x1b[11~\x1bOP\x1b[1;5C"
                                           "2"
                                           "\x1b[6~E",
                                           // a malformed sequence drops its bad bytes alone
                                           "\xF0"
                                           "2E",
                                           "\xC3"
                                           "2E",
                                           "\xE2\x82"
                                           "2E",
                                           "\x80\xFF"
                                           "2E",
                                           "\xF0\x9F\x98"
                                           "2E"));

class KeptNamesTest : public SetupProgramTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(KeptNamesTest, AnsweringNoToBothKeepsEveryNameRecordByteForByte) {
  const std::vector<uint8_t> old = ConfigBytes(OldTexts());
  WriteFile("kr2.cfg", old);

  const Outcome run = RunSetup(GetParam());

  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Output, Opening + SoundChosen + "E\n" + PictureQuestion + "e\n");
  std::vector<uint8_t> expected = old;
  PutSoundChoice(expected, '1');
  EXPECT_EQ(ReadBytes("kr2.cfg"), expected);
}

// Keys that are not answers, Enter among them, are neither echoed nor taken.
INSTANTIATE_TEST_SUITE_P(Answers, KeptNamesTest,
                         ::testing::Values("1Ee",
                                           "x\r\n 3\xC3\xA4"
                                           "1"
                                           "y?\n\x1bQ0E"
                                           "\r\nf1e"));

TEST_F(SetupProgramTest, TypedNamesReplaceTheTextsAndAreAskedAgainUntilTheyOpen) {
  std::vector<uint8_t> old = ConfigBytes(OldTexts());
  const std::string tail = "bytes after the nine records";
  old.insert(old.end(), tail.begin(), tail.end());
  WriteFile("kr2.cfg", old);
  std::filesystem::permissions("kr2.cfg", std::filesystem::perms(0640));
  for (const char* name :
       {"A.MOD", "b.mod", "c.Mod", ".hidden.mod", "notes.txt", "kuva.dat", "Jää.lbm", "€.dat"})
    Touch(name);
  std::filesystem::create_directory("d.mod");
  std::filesystem::create_directory("sub");
  Touch("sub/x.pcx");

  const Outcome run = RunSetup(
      "1K"
      "b.mod\n"
      "nothere.mod\nA.MOD\n"
      "C.MOD\n"
      "d.mod\nnotes.txt\n"
      "b.mod\n"
      "K"
      "kuva.dat\n"
      "Jää.lbm\n"
      "€.dat\nkuva.dat€\nsub/x.pcx\n");

  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(run.Output, Opening + SoundChosen +
                            "K\n"
                            "\n"
                            "Hakemistossa sijaitsevat nämä modulet : \n"
                            "A.MOD\n"
                            "b.mod\n"
                            "c.Mod\n"
                            "\n"
                            "Module 1 : OK\n"
                            "Module 2 : Ei löydy\n"
                            "Module 2 : OK\n"
                            "Module 3 : OK\n"
                            "Module 4 : Ei löydy\n"
                            "Module 4 : OK\n"
                            "Module 5 : OK\n" +
                            PictureQuestion +
                            "K\n"
                            "\n"
                            "Hakemistossa sijaitsevat nämä PCX-kuvat : \n"
                            "\n"
                            "Kuva 1 : OK\n"
                            "Kuva 2 : OK\n"
                            "Kuva 3 : Ei löydy\n"
                            "Kuva 3 : Ei löydy\n"
                            "Kuva 3 : OK\n");
  std::vector<uint8_t> expected = old;
  PutSoundChoice(expected, '1');
  PutText(expected, 1, "b.mod");
  PutText(expected, 2, "A.MOD");
  PutText(expected, 3, "C.MOD");  // as typed, though the file is c.Mod
  PutText(expected, 4, "notes.txt");
  PutText(expected, 5, "b.mod");
  PutText(expected, 6, "kuva.dat");
  PutText(expected, 7, "J\x84\x84.lbm");
  PutText(expected, 8, "sub/x.pcx");
  EXPECT_EQ(ReadBytes("kr2.cfg"), expected);
  EXPECT_EQ(std::filesystem::status("kr2.cfg").permissions(), std::filesystem::perms(0640));
}

struct BrokenFile {
  const char* Case;
  bool Exists;
  std::size_t Size;
};

void PrintTo(const BrokenFile& c, std::ostream* os) { *os << c.Case; }

class BrokenFileTest : public SetupProgramTest, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenFileTest, MissingOrShortFileEndsAtOnceWithNothingWritten) {
  std::vector<uint8_t> old = ConfigBytes(OldTexts());
  old.resize(GetParam().Size);
  if (GetParam().Exists) WriteFile("kr2.cfg", old);
  // Without kr2.cfg here, setup turns to the per-user folder, which lacks it too: a copy of
  // setup with no default data beside it cannot fill it.
  const std::string userFolder = UserShare() + "/kivirivi";
  std::filesystem::create_directories(userFolder);
  std::filesystem::create_directories(io_ + "/bin");
  binary_ = io_ + "/bin/setup";
  std::filesystem::copy_file(SETUP_BINARY, binary_);
  const std::vector<std::string> before = Entries();

  const Outcome run = RunSetup("1EE");

  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Output, GetParam().Exists ? "" : "Data folder: " + userFolder + "\n");
  EXPECT_NE(run.Errors.find("kr2.cfg"), std::string::npos) << run.Errors;
  EXPECT_EQ(Entries(), before);
  if (GetParam().Exists) {
    EXPECT_EQ(ReadBytes("kr2.cfg"), old);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenFileTest,
                         ::testing::Values(BrokenFile{"Missing", false, 0},
                                           BrokenFile{"Empty", true, 0},
                                           BrokenFile{"OneByteShort", true, 2303}),
                         [](const auto& info) { return std::string(info.param.Case); });

struct EndOfInput {
  const char* Case;
  const char* Input;
  std::string Output;
};

void PrintTo(const EndOfInput& c, std::ostream* os) { *os << c.Case; }

class EndOfInputTest : public SetupProgramTest, public ::testing::WithParamInterface<EndOfInput> {};

TEST_P(EndOfInputTest, EndOfInputIsAnErrorExitAndWritesNothing) {
  const std::vector<uint8_t> old = ConfigBytes(OldTexts());
  WriteFile("kr2.cfg", old);
  Touch("a.mod");

  const Outcome run = RunSetup(GetParam().Input);

  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Output, GetParam().Output);
  EXPECT_EQ(run.Errors, "setup: standard input: end of input\n");
  EXPECT_EQ(ReadBytes("kr2.cfg"), old);
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, EndOfInputTest,
    ::testing::Values(EndOfInput{"AtTheSoundChoice", "x", Opening},
                      EndOfInput{"AtAQuestion", "2",
                                 Opening + "2\nEi ääniä - valittu\n" + PictureQuestion},
                      EndOfInput{"InAnUnfinishedName", "1Ka.mod\na.mod",
                                 Opening + SoundChosen +
                                     "K\n\nHakemistossa sijaitsevat nämä modulet : \na.mod\n\n"
                                     "Module 1 : OK\nModule 2 : "}),
    [](const auto& info) { return std::string(info.param.Case); });

TEST_F(SetupProgramTest, FailedWriteLeavesTheOldFileAndNoTemporaryFile) {
  const std::vector<uint8_t> old = ConfigBytes(OldTexts());
  WriteFile("kr2.cfg", old);
  const std::vector<std::string> before = Entries();

  // A file size limit of 1024 bytes stops the new content half-way, for root too.
  const Outcome run = RunSetup("1EE", "trap '' XFSZ; ulimit -f 2;");

  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Output, Opening + SoundChosen + "E\n" + PictureQuestion + "E\n");
  EXPECT_EQ(run.Errors, "setup: kr2.cfg: File too large\n");
  EXPECT_EQ(ReadBytes("kr2.cfg"), old);
  EXPECT_EQ(Entries(), before);
}

TEST_F(SetupProgramTest, ConsoleThatCannotBeWrittenIsAnErrorExitBeforeAnyQuestion) {
  const std::vector<uint8_t> old = ConfigBytes(OldTexts());
  WriteFile("kr2.cfg", old);

  const Outcome run = RunSetup("1EE", "", "/dev/full");

  EXPECT_EQ(run.ExitCode, 2);
  EXPECT_EQ(run.Errors, "setup: standard output: No space left on device\n");
  EXPECT_EQ(ReadBytes("kr2.cfg"), old);
}

}  // namespace
