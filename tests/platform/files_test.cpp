// DOS file names and files on the host: case-blind names, listings, safe replacement.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/scripted/scripted.h"

namespace fs = std::filesystem;

namespace {

// Each test in a directory of its own, which is the working directory while it runs.
class DosFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    scripted::Reset();
    const std::string base = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Nothing here seeds rand, so a later run can arrive at the same name; that is why the
    // directory is cleared before use.
    dir_ = fs::temp_directory_path() / ("kr-files-" + base + "-" + std::to_string(std::rand()));
    fs::remove_all(dir_);  // left by a run that was killed
    fs::create_directories(dir_);
    // The old working directory has to be read before the change, as TearDown returns to it.
    previous_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    // The process leaves the directory first, so that it isn't standing in one that has been
    // removed.
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }

  static void Write(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static std::set<std::string> Entries() {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename());
    return names;
  }
  static std::string ReadThroughGame(const ShortText& name) {
    std::vector<uint8_t> bytes;
    // The marker text tells a failed read from an empty file, which gives an empty string. The
    // limit is 1 MiB, far above the contents written here.
    if (!ReadWholeFile(name, bytes, 1 << 20)) return "(cannot be read)";
    return {bytes.begin(), bytes.end()};
  }
  static std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
  // The line FileErrorExit writes for the name, and the exit code.
  static std::string FileErrorLine(const ShortText& name, int& exitCode) {
    ::testing::internal::CaptureStderr();
    // RunProgram turns the program's exit into a return value, so the test goes on after
    // FileErrorExit. The capture has to start before it, as the line is written on the way out.
    exitCode = scripted::RunProgram([&] { FileErrorExit(name); });
    return ::testing::internal::GetCapturedStderr();
  }

  fs::path dir_, previous_;
};

TEST_F(DosFiles, NameOpensTheEntryThatDiffersOnlyInCase) {
  const struct {
    const char* OnDisk;
    ShortText Asked;
  } cases[] = {
      {"KR2.CFG", Cp437("kr2.cfg")},
      {"Mouse.Crs", Cp437("MOUSE.CRS")},
      {"TÄTI.PCX", Cp437("täti.pcx")},
      {"valikko.dat", Cp437("valikko.dat")},
  };
  for (const auto& c : cases) {
    // Each file holds its own name on disk, so the content read back shows which entry was opened.
    Write(c.OnDisk, c.OnDisk);
    EXPECT_TRUE(FileCanBeOpened(c.Asked)) << c.OnDisk;
    EXPECT_EQ(ReadThroughGame(c.Asked), c.OnDisk);
  }
}

TEST_F(DosFiles, PathPartsAreMatchedRegardlessOfCaseToo) {
  fs::create_directories("Data/Kuvat");
  Write("Data/Kuvat/Tausta.PCX", "frame");
  EXPECT_EQ(ReadThroughGame(Cp437("DATA/kuvat/TAUSTA.pcx")), "frame");
  // The "." and ".." parts are walked as usual, with the case-blind match still applied to the
  // names around them.
  EXPECT_EQ(ReadThroughGame(Cp437("./data/KUVAT/../Kuvat/tausta.pcx")), "frame");
}

TEST_F(DosFiles, ExactNameWinsOverOneDifferingInCase) {
  // The two names can stand side by side only where the file system tells letter cases apart.
  Write("a.mod", "lower");
  Write("A.MOD", "upper");
  EXPECT_EQ(ReadThroughGame(Cp437("a.mod")), "lower");
  EXPECT_EQ(ReadThroughGame(Cp437("A.MOD")), "upper");
}

TEST_F(DosFiles, MissingFileOrDirectoryCannotBeOpened) {
  // The name asked for below does match this entry apart from case, so the refusal comes from its
  // being a directory.
  fs::create_directory("kuvat.pcx");
  EXPECT_FALSE(FileCanBeOpened(Cp437("puuttuu.dat")));
  EXPECT_EQ(ReadThroughGame(Cp437("puuttuu.dat")), "(cannot be read)");
  EXPECT_FALSE(FileCanBeOpened(Cp437("KUVAT.PCX")));
}

TEST_F(DosFiles, NameWithANulByteOpensNoFile) {
  Write("KIVI.PCX", "picture");
  // The length is given because a plain literal would end at the zero byte: 8 + 1 + 4 = 13. Cut at
  // that byte, the name would be KIVI.PCX, which exists and would open.
  const ShortText name(std::string_view("KIVI.PCX\0junk", 13));
  EXPECT_FALSE(FileCanBeOpened(name));
  EXPECT_EQ(ReadThroughGame(name), "(cannot be read)");
}

TEST_F(DosFiles, ReadingTheStartStopsAtTheGivenSize) {
  Write("iso.dat", std::string(100000, 'x') + "end");
  std::vector<uint8_t> bytes;
  // A file longer than the size asked for is no error here, unlike in ReadWholeFile: the rest is
  // just not read. A size beyond the end gives what there is, 100003 bytes.
  ASSERT_TRUE(ReadFileStart(Cp437("iso.dat"), bytes, 10));
  EXPECT_EQ(bytes.size(), 10u);
  ASSERT_TRUE(ReadFileStart(Cp437("iso.dat"), bytes, 200000));
  EXPECT_EQ(bytes.size(), 100003u);
}

TEST_F(DosFiles, WholeFileOverItsLimitIsAnErrorExitNamingIt) {
  Write("iso.dat", std::string(100003, 'x'));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadWholeFile(Cp437("iso.dat"), bytes, 100003));
  EXPECT_EQ(bytes.size(), 100003u);
  // The limit is inclusive, as in ReadWholeFile: a file of exactly that size passes and one byte
  // less refuses it.
  EXPECT_TRUE(FileCanBeOpened(Cp437("iso.dat"), 100003));
  EXPECT_FALSE(FileCanBeOpened(Cp437("iso.dat"), 100002));

  ::testing::internal::CaptureStderr();
  // Going over the limit doesn't return false but ends the program with code 2. The message gives
  // the name as asked for, ISO.DAT, not as it is on disk.
  EXPECT_EQ(scripted::RunProgram([&] { ReadWholeFile(Cp437("ISO.DAT"), bytes, 100002); }), 2);
  const std::string line = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(line.find(": ISO.DAT: file too large\n"), std::string::npos) << line;
}

// A file whose size says nothing (those under /proc give 0) is read one byte past the
// limit: a file of exactly the limit is taken, one byte more is refused, not cut short.
TEST_F(DosFiles, WholeFileWithoutAKnownSizeTakesItsLimitAndRefusesOneByteMore) {
  fs::create_symlink("/proc/sys/kernel/ostype", "ostype.dat");
  ASSERT_EQ(fs::file_size("ostype.dat"), 0u);
  std::vector<uint8_t> bytes;
  // The content is "Linux" and a newline, 6 bytes, so this is exactly the limit and the 5 below is
  // one too few.
  ASSERT_TRUE(ReadWholeFile(Cp437("ostype.dat"), bytes, 6));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "Linux\n");

  ::testing::internal::CaptureStderr();
  EXPECT_EQ(scripted::RunProgram([&] { ReadWholeFile(Cp437("ostype.dat"), bytes, 5); }), 2);
  const std::string line = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(line.find(": ostype.dat: file too large\n"), std::string::npos) << line;
}

// None of these is a DOS file, and none may keep the program waiting in open().
TEST_F(DosFiles, OnlyRegularFilesCanBeOpenedOrRead) {
  // Opening a pipe for reading normally waits until someone opens it for writing, and nobody does
  // here.
  ASSERT_EQ(mkfifo("putki.dat", 0600), 0);
  fs::create_directory("kansio.dat");
  // Reading this device never reaches an end. The link is followed, so what counts is the kind of
  // the target.
  fs::create_symlink("/dev/zero", "nollat.dat");
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, "pistoke.dat");
  // Binding creates the socket's entry in the working directory. The relative name also keeps
  // sun_path short, which has room for only about a hundred characters.
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const struct {
    const char* Name;
    // "not a regular file" is the program's own text; the other two are the system's. Linux
    // refuses to open a socket by its path, hence "No such device or address".
    const char* Reason;
  } cases[] = {{"putki.dat", "not a regular file"},
               {"kansio.dat", "Is a directory"},
               {"nollat.dat", "not a regular file"},
               {"pistoke.dat", "No such device or address"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const ShortText name(c.Name);
    EXPECT_FALSE(FileCanBeOpened(name));
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(ReadFileStart(name, bytes, 2304));
    EXPECT_FALSE(ReadWholeFile(name, bytes, 2304));
    int exitCode = 0;
    // The three failed calls above have left the reason that FileErrorExit prints.
    EXPECT_NE(FileErrorLine(name, exitCode).find(std::string(c.Name) + ": " + c.Reason),
              std::string::npos);
  }
  close(listener);
}

TEST_F(DosFiles, FileErrorExitNamesTheFileAndTheSystemsReason) {
  int exitCode = 0;
  // This call has to fail first: FileErrorExit only reports, and takes its reason from the failure
  // before it.
  EXPECT_FALSE(FileCanBeOpened(Cp437("Kävely.mod")));
  const std::string line = FileErrorLine(Cp437("Kävely.mod"), exitCode);
  EXPECT_EQ(exitCode, 2);
  EXPECT_NE(line.find(": Kävely.mod: No such file or directory\n"), std::string::npos) << line;
  // The first newline is also the last character, so nothing follows the message.
  EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line";
}

TEST_F(DosFiles, FileTooShortExitSaysSo) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(scripted::RunProgram([] { FileTooShortExit(Cp437("tausta.dat")); }), 2);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(": tausta.dat: file too short\n"),
            std::string::npos);
}

TEST_F(DosFiles, ListingHoldsMatchingRegularVisibleFilesSortedByName) {
  // Four of these fall out of the first listing, counting the directory below apart: .piilo.mod is
  // hidden, while laulu.mod.txt, kuva.pcx and mod don't end in ".mod".
  for (const char* name :
       {"b.mod", "Ääni.MOD", "c.Mod", "A.MOD", ".piilo.mod", "laulu.mod.txt", "kuva.pcx", "mod"})
    Write(name, "x");
  fs::create_directory("kansio.mod");
  std::vector<std::string> listed;
  for (const ShortText& name : ListFiles(Cp437("*.MOD"))) listed.push_back(name.Utf8());
  EXPECT_EQ(listed, (std::vector<std::string>{"A.MOD", "b.mod", "c.Mod", "Ääni.MOD"}));

  listed.clear();
  // The question mark stands for exactly one character, so Ääni.MOD drops out.
  for (const ShortText& name : ListFiles(Cp437("?.mod"))) listed.push_back(name.Utf8());
  EXPECT_EQ(listed, (std::vector<std::string>{"A.MOD", "b.mod", "c.Mod"}));
}

TEST_F(DosFiles, NameThatIsNotWellFormedUtf8IsNeitherListedNorTakenForAnother) {
  // C1 81 is an overlong "A", E0 80 81 one too, ED A0 80 a surrogate.
  for (const char* name : {"\xC1\x81.MOD", "\xE0\x80\x81.MOD", "\xED\xA0\x80.MOD"})
    Write(name, "x");
  EXPECT_TRUE(ListFiles(Cp437("*.MOD")).empty());
  // A lenient decoder would read C1 81 as "A", and this request would then open the first of the
  // files above.
  EXPECT_FALSE(FileCanBeOpened(Cp437("A.MOD")));
}

TEST_F(DosFiles, ReplacedFileHasTheNewContentAndKeepsItsPermissions) {
  Write("kr2.cfg", "old");
  // The mode is 0640, unlike what a new file usually gets, so it survives only if the replacement
  // takes it over from the old file.
  fs::permissions("kr2.cfg",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(ReplaceFile(Cp437("KR2.CFG"), Bytes("new content")));
  EXPECT_EQ(Entries(), (std::set<std::string>{"kr2.cfg"})) << "the existing entry is replaced";
  EXPECT_EQ(Read("kr2.cfg"), "new content");
  EXPECT_EQ(fs::status("kr2.cfg").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(DosFiles, ReplacingANewNameCreatesTheFile) {
  ASSERT_TRUE(ReplaceFile(Cp437("uusi.cfg"), Bytes("first")));
  EXPECT_EQ(Entries(), (std::set<std::string>{"uusi.cfg"}));
  EXPECT_EQ(Read("uusi.cfg"), "first");
}

TEST_F(DosFiles, FailedReplaceOverADirectoryLeavesNothingBehind) {
  fs::create_directory("kr2.cfg");
  // With a file inside, the directory can't be mistaken for an empty one and removed to make room.
  Write("kr2.cfg/inside", "kept");
  EXPECT_FALSE(ReplaceFile(Cp437("kr2.cfg"), Bytes("new")));
  EXPECT_EQ(Entries(), (std::set<std::string>{"kr2.cfg"})) << "no temporary file left";
  EXPECT_EQ(Read("kr2.cfg/inside"), "kept");
  int exitCode = 0;
  EXPECT_NE(FileErrorLine(Cp437("kr2.cfg"), exitCode).find("kr2.cfg: Is a directory"),
            std::string::npos);
}

TEST_F(DosFiles, FailedReplaceInAMissingDirectoryReportsIt) {
  EXPECT_FALSE(ReplaceFile(Cp437("poissa/kr2.cfg"), Bytes("new")));
  EXPECT_TRUE(Entries().empty());
}

// A file size limit holds for root too, so the write itself fails half way.
TEST_F(DosFiles, FailedWriteLeavesTheOldFileWhole) {
  Write("kr2.cfg", "old settings");
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // The old content is 12 bytes and fits, while the 2304 new ones don't. Writing straight over the
  // old file would therefore have destroyed it before the failure.
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool replaced = ReplaceFile(Cp437("kr2.cfg"), std::vector<uint8_t>(2304, 'n'));
  // Both settings go back before the checks, since capturing the error output below writes to a
  // file as well.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(replaced);
  EXPECT_EQ(Read("kr2.cfg"), "old settings");
  EXPECT_EQ(Entries(), (std::set<std::string>{"kr2.cfg"})) << "no temporary file left";
  int exitCode = 0;
  // The reason is still that of the failed replacement, although other file calls of the test's
  // own have succeeded since.
  EXPECT_NE(FileErrorLine(Cp437("kr2.cfg"), exitCode).find("kr2.cfg: File too large"),
            std::string::npos);
}

}  // namespace
