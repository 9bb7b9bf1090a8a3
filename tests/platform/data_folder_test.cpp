// The data folder on the host: the per-user path, the case-blind look for kr2.cfg, and the
// copy that appears whole or not at all.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "tests/config/config_file.h"

namespace fs = std::filesystem;

namespace {

struct Environment {
  const char* Case;
  std::optional<std::string> DataHome, Home;
  std::string Expected;
};

void PrintTo(const Environment& c, std::ostream* os) { *os << c.Case; }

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
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }

 private:
  static void Keep(const char* name, std::optional<std::string>& kept) {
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

class CopyTest : public ScratchDirectory {
 protected:
  void SetUp() override {
    ScratchDirectory::SetUp();
    fs::create_directories("installed");
    WriteFile("installed/kr2.cfg", ConfigBytes({}));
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
    return info.st_mode & 07777;
  }
  std::string source_, folder_;
};

TEST_F(CopyTest, MakesTheFolderPrivateAndTheFilesReadableWhateverTheUmask) {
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
  ASSERT_TRUE(CopyFolderInOneStep(source_, folder_));
  EXPECT_EQ(Read(folder_ + "/kr2.cfg"), "mine");
  EXPECT_FALSE(fs::exists(folder_ + "/KIVI.PCX"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "share"), fs::directory_iterator()), 1);
}

TEST_F(CopyTest, CopiesOfGamesThatAreGoneAreRemovedAndThoseOfRunningOnesKept) {
  // A process id that no process has: one past the largest the kernel hands out.
  const std::string gone = std::to_string(std::stol(Read("/proc/sys/kernel/pid_max")) + 1);
  const std::string stale = (dir_ / "share" / (".kivirivi-" + gone + ".partial")).string();
  const std::string running =
      (dir_ / "share" / (".kivirivi-" + std::to_string(getppid()) + ".partial")).string();
  fs::create_directories(stale);
  WriteFile(stale + "/kr2.cfg", {'x'});
  fs::create_directories(running);
  ASSERT_TRUE(CopyFolderInOneStep(source_, folder_));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(running));
}

TEST_F(CopyTest, TheConfigurationIsFoundInAnyLetterCase) {
  EXPECT_TRUE(FolderHoldsFile(source_, "KR2.CFG"));
  WriteFile("installed/Readme", {'r'});
  EXPECT_TRUE(FolderHoldsFile(source_, "README"));
  EXPECT_FALSE(FolderHoldsFile(source_, "kr2.cf"));
  EXPECT_FALSE(FolderHoldsFile(dir_.string() + "/nowhere", "kr2.cfg"));
}

}  // namespace
