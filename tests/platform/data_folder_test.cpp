// The data folder on the host: the per-user path, the case-blind look for kr2.cfg, the
// copy that appears whole or not at all, the filling of a folder the player made, and the
// clean-up that removes only what a copy made.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "tests/config/config_file.h"

namespace fs = std::filesystem;

namespace {

// An absent value means the variable is unset, which is a different case from set but empty. An
// empty Expected means that no folder can be named.
struct Environment {
  const char* Case;
  std::optional<std::string> DataHome, Home;
  std::string Expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const Environment& c, std::ostream* os) { *os << c.Case; }

// The environment belongs to the whole process, so both variables are kept before each case and
// put back after it; otherwise one case would change what later tests see.
class UserFolderTest : public ::testing::TestWithParam<Environment> {
 protected:
  void SetUp() override {
    Keep("XDG_DATA_HOME", dataHome_);
    Keep("HOME", home_);
  }
  void TearDown() override {
    Restore("XDG_DATA_HOME", dataHome_);
    Restore("HOME", home_);
  }
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }

 private:
  static void Keep(const char* name, std::optional<std::string>& kept) {
    // The value is copied, because a later setenv may invalidate the pointer getenv gave. An unset
    // variable leaves kept empty, and Restore then unsets it again.
    if (const char* value = std::getenv(name)) kept = value;
  }
  static void Restore(const char* name, const std::optional<std::string>& kept) { Set(name, kept); }
  std::optional<std::string> dataHome_, home_;
};

TEST_P(UserFolderTest, FollowsTheXdgDataHomeRule) {
  Set("XDG_DATA_HOME", GetParam().DataHome);
  Set("HOME", GetParam().Home);
  EXPECT_EQ(UserDataFolder("kivirivi"), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Variables, UserFolderTest,
    ::testing::Values(Environment{"DataHomeSet", "/x/data", "/h", "/x/data/kivirivi"},
                      Environment{"DataHomeEmpty", "", "/h", "/h/.local/share/kivirivi"},
                      Environment{"DataHomeUnset", std::nullopt, "/h", "/h/.local/share/kivirivi"},
                      // Relative paths are to be ignored, as the XDG rules say.
                      Environment{"DataHomeRelative", "data", "/h", "/h/.local/share/kivirivi"},
                      Environment{"NeitherSet", std::nullopt, std::nullopt, ""}),
    [](const auto& info) { return std::string(info.param.Case); });

// Sets up an installed folder with two visible files and a hidden one, and names a target whose
// parent "share" does not exist yet, so a copy has to make both levels. The relative names work
// because the scratch directory is also the working directory.
class CopyTest : public ScratchDirectory {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    fs::create_directories("installed");
    WriteFile("installed/kr2.cfg", ConfigBytes({}));
    // The size matters to AFailedCopyLeavesNothingBehind: it has to be over the 1000 bytes allowed
    // there, so that the write breaks off inside this file.
    WriteFile("installed/KIVI.PCX", std::vector<uint8_t>(5000, 7));
    WriteFile("installed/.hidden", {'h'});
    source_ = (dir_ / "installed").string();
    folder_ = (dir_ / "share" / "kivirivi").string();
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static unsigned Mode(const std::string& path) {
    struct stat info;
    stat(path.c_str(), &info);
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits,
    // so an unwanted one of those would show up too.
    return info.st_mode & 07777;
  }
  // The entries of a folder, sorted, hidden ones too.
  static std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The name of a copy left by a game that is gone: one past the largest process id.
  static std::string StaleCopyName() {
    // No process can have this number, so the copy's owner can't be running. With a pid_max of
    // 4194304 the name is ".kivirivi-4194305.partial"; stol stops at the newline that ends the
    // file.
    return ".kivirivi-" + std::to_string(std::stol(Read("/proc/sys/kernel/pid_max")) + 1) +
           ".partial";
  }
  std::string source_, folder_;
};

TEST_F(CopyTest, MakesTheFolderPrivateAndTheFilesReadableWhateverTheUmask) {
  // Under this umask a file created with 0644 would come out as 0600, so the expected mode is
  // reached only if the copy sets it explicitly.
  const mode_t previous = umask(077);
  ASSERT_TRUE(CopyFolderInOneStep(source_, folder_));
  umask(previous);
  EXPECT_EQ(Mode(folder_), 0700u);
  EXPECT_EQ(Mode(folder_ + "/kr2.cfg"), 0644u);
  EXPECT_EQ(Read(folder_ + "/KIVI.PCX"), Read(source_ + "/KIVI.PCX"));
  EXPECT_EQ(Read(folder_ + "/kr2.cfg"), Read(source_ + "/kr2.cfg"));
  EXPECT_FALSE(fs::exists(folder_ + "/.hidden"));
  // Nothing beside it but the folder itself.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "share"), fs::directory_iterator()), 1);
}

TEST_F(CopyTest, AFolderAnotherGameMadeFirstIsKept) {
  fs::create_directories(folder_);
  WriteFile(folder_ + "/kr2.cfg", {'m', 'i', 'n', 'e'});
  // Finding the target already there counts as success: the caller gets a usable folder, though
  // nothing was copied into it.
  ASSERT_TRUE(CopyFolderInOneStep(source_, folder_));
  EXPECT_EQ(Read(folder_ + "/kr2.cfg"), "mine");
  EXPECT_FALSE(fs::exists(folder_ + "/KIVI.PCX"));
  // The iterator gives hidden entries too, so a ".partial" folder left beside the target would
  // make this 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "share"), fs::directory_iterator()), 1);
}

TEST_F(CopyTest, CopiesOfGamesThatAreGoneAreRemovedAndThoseOfRunningOnesKept) {
  const std::string stale = (dir_ / "share" / StaleCopyName()).string();
  const std::string running =
      (dir_ / "share" / (".kivirivi-" + std::to_string(getppid()) + ".partial")).string();
  fs::create_directories(stale);
  WriteFile(stale + "/kr2.cfg", {'x'});
  fs::create_directories(running);
  ASSERT_TRUE(CopyFolderInOneStep(source_, folder_));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(running));
}

TEST_F(CopyTest, WhatLooksLikeAStaleCopyButIsNoneOfThisUsersCopiesIsLeftAlone) {
  const fs::path share = dir_ / "share";
  // A link named like a copy, to a folder of someone's files; the files a copy writes and
  // others.
  fs::create_directories("victim");
  for (const char* name : {"kr2.cfg", "KIVI.PCX", "thesis.txt"})
    WriteFile("victim/" + std::string(name), {'v'});
  fs::create_directories(share);
  const std::string stale = StaleCopyName();
  // By its name alone this would be removed as stale. A clean-up that followed the link would
  // delete kr2.cfg and KIVI.PCX in "victim", as those are names a copy writes.
  fs::create_directory_symlink(dir_ / "victim", share / stale);
  // A real stale copy of this user's, holding besides the copied files one it never writes.
  const std::string own = ".kivirivi-0.partial";
  fs::create_directories(share / own);
  WriteFile((share / own / "kr2.cfg").string(), {'x'});
  WriteFile((share / own / "notes.txt").string(), {'n'});
  // Another user's folder of that name, when the test may make one, holding a file of this
  // user's: the folder is not this user's copy, whatever is in it.
  const std::string others = ".kivirivi--1.partial";
  // Giving a folder to another user takes root's rights, so for other users this part of the test
  // is left out here and in the check below.
  if (geteuid() == 0) {
    fs::create_directories(share / others);
    WriteFile((share / others / "kr2.cfg").string(), {'o'});
    ASSERT_EQ(chown((share / others).c_str(), 65534, 65534), 0);
  }

  ASSERT_TRUE(CopyFolderInOneStep(source_, folder_));

  EXPECT_EQ(Entries("victim"), (std::vector<std::string>{"KIVI.PCX", "kr2.cfg", "thesis.txt"}));
  EXPECT_TRUE(fs::is_symlink(share / stale));
  EXPECT_EQ(Entries(share / own), std::vector<std::string>{"notes.txt"});
  if (geteuid() == 0) {
    EXPECT_EQ(Read((share / others / "kr2.cfg").string()), "o");
  }
}

TEST_F(CopyTest, AFailedCopyLeavesNothingBehind) {
  // Writes stop at 1000 bytes: the 5000-byte picture fails half-way.
  struct rlimit previous;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  // By default a write past the limit raises a signal that ends the process. With the signal
  // ignored the write fails with an error instead, and the copy gets to handle it.
  const auto handler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = previous;
  // Only the soft limit is lowered; the hard one stays, so the old value can be set again without
  // special rights.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // None of "made", "for" and "it" exists, so the failed copy has to remove the parents it made as
  // well as its own partial folder.
  const bool copied = CopyFolderInOneStep(source_, (dir_ / "made/for/it/kivirivi").string());
  // The limit and the handler go back before the checks, so that a failing check can write its
  // report without meeting the limit.
  setrlimit(RLIMIT_FSIZE, &previous);
  signal(SIGXFSZ, handler);

  EXPECT_FALSE(copied);
  EXPECT_EQ(LastFolderError(), "File too large");
  EXPECT_EQ(Entries(dir_), std::vector<std::string>{"installed"}) << "no folder made for it";
}

struct LongPath {
  const char* Case;
  std::string Below;  // the path under the scratch directory
};

void PrintTo(const LongPath& c, std::ostream* os) { *os << c.Case; }

// CopyTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LongPathTest : public CopyTest, public ::testing::WithParamInterface<LongPath> {};

TEST_P(LongPathTest, IsRefusedWithNoFolderMade) {
  EXPECT_FALSE(CopyFolderInOneStep(source_, (dir_ / GetParam().Below / "kivirivi").string()));
  EXPECT_EQ(LastFolderError(), "File name too long");
  // The parents that would have fitted, such as "a/b" in the second case, must not be left behind
  // either.
  EXPECT_EQ(Entries(dir_), std::vector<std::string>{"installed"});
}

// Joins count parts of the given length with slashes between them. Parts(20, 250) has 20 * 250 +
// 19 = 5019 characters: over the 4096 Linux allows a path, while each part is within the 255
// allowed a name. The other case turns this round, with a short path and one part of 300.
std::string Parts(int count, std::size_t length) {
  std::string path;
  for (int i = 0; i < count; ++i) path += (i ? "/" : "") + std::string(length, 'd');
  return path;
}

INSTANTIATE_TEST_SUITE_P(Paths, LongPathTest,
                         ::testing::Values(LongPath{"LongerThanAPathMayBe", Parts(20, 250)},
                                           LongPath{"OnePartLongerThanANameMayBe",
                                                    "a/b/" + std::string(300, 'n')}),
                         [](const auto& info) { return std::string(info.param.Case); });

TEST_F(CopyTest, AFolderThePlayerMadeGetsWhatItLacksAndKeepsWhatIsThere) {
  // The player's own module and configuration, the latter in other letters than the
  // installed one; and the copy of a fill that was killed.
  fs::create_directories(folder_);
  WriteFile(folder_ + "/OMA.MOD", {'o'});
  // This has to count as the installed kr2.cfg. Otherwise the fill would put a second
  // configuration beside the player's.
  WriteFile(folder_ + "/KR2.CFG", {'m', 'i', 'n', 'e'});
  // A fill keeps its partial copy inside the folder it fills, not beside it as CopyFolderInOneStep
  // does, so the stale one is looked for here.
  const std::string stale = folder_ + "/" + StaleCopyName();
  fs::create_directories(stale);
  WriteFile(stale + "/KIVI.PCX", {'x'});
  const mode_t previous = umask(077);
  ASSERT_TRUE(FillDataFolder(source_, folder_));
  umask(previous);

  // Entries lists hidden names too, so this also shows that both the stale copy and the fill's own
  // are gone.
  EXPECT_EQ(Entries(folder_), (std::vector<std::string>{"KIVI.PCX", "KR2.CFG", "OMA.MOD"}));
  EXPECT_EQ(Read(folder_ + "/KIVI.PCX"), Read(source_ + "/KIVI.PCX"));
  EXPECT_EQ(Mode(folder_ + "/KIVI.PCX"), 0644u);
  EXPECT_EQ(Read(folder_ + "/KR2.CFG"), "mine");
  EXPECT_EQ(Read(folder_ + "/OMA.MOD"), "o");
}

TEST_F(CopyTest, AnEmptyFolderIsFilledAndAMissingOneMade) {
  fs::create_directories(folder_);
  ASSERT_TRUE(FillDataFolder(source_, folder_));
  EXPECT_EQ(Entries(folder_), (std::vector<std::string>{"KIVI.PCX", "kr2.cfg"}));
  const std::string other = (dir_ / "other" / "kivirivi").string();
  ASSERT_TRUE(FillDataFolder(source_, other));
  EXPECT_EQ(Entries(other), (std::vector<std::string>{"KIVI.PCX", "kr2.cfg"}));
  // A folder the fill makes itself gets the same private mode as one made by CopyFolderInOneStep.
  EXPECT_EQ(Mode(other), 0700u);
}

TEST_F(CopyTest, ALinkToNowhereOrAFileAsTheFolderIsRefusedWithWhatIsWrong) {
  fs::create_directories(dir_ / "share");
  // A plain existence check follows the link and reports nothing there, just as for a missing
  // folder, which would be made. The link has to be told apart from that case, and its target must
  // not be created.
  fs::create_symlink(dir_ / "gone", folder_);
  EXPECT_FALSE(FillDataFolder(source_, folder_));
  EXPECT_EQ(LastFolderError(),
            "a symbolic link to " + (dir_ / "gone").string() + ", which does not exist");
  EXPECT_FALSE(fs::exists(dir_ / "gone"));
  // This removes the link itself, which frees the name for the file.
  fs::remove(folder_);
  WriteFile(folder_, {'f'});
  EXPECT_FALSE(FillDataFolder(source_, folder_));
  EXPECT_EQ(LastFolderError(), "not a folder");
}

TEST_F(CopyTest, TheConfigurationIsFoundInAnyLetterCase) {
  EXPECT_TRUE(FolderHoldsFile(source_, "KR2.CFG"));
  WriteFile("installed/Readme", {'r'});
  EXPECT_TRUE(FolderHoldsFile(source_, "README"));
  // Letter case is all that may differ: the beginning of a name is no match.
  EXPECT_FALSE(FolderHoldsFile(source_, "kr2.cf"));
  // A folder that can't be listed gives a plain false, the same answer as a missing file.
  EXPECT_FALSE(FolderHoldsFile(dir_.string() + "/nowhere", "kr2.cfg"));
}

}  // namespace
