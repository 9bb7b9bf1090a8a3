// A file that the start-up found but that is gone when the game needs it: the program ends
// with its one error line and code 2, never a crash.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/startup.h"
#include "platform/scripted/scripted.h"
#include "tests/support/monkey.h"

namespace {

class RemovedFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kr-removed-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    monkey::InstallDefaultData();
    scripted::Reset();
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_, previous_;
};

struct Removal {
  const char* File;
  const char* Keys;  // typed after the removal: what makes the game read the file
};

TEST_F(RemovedFile, EndsWithOneErrorLineNamingTheFile) {
  // The menu picture and the preview are read when the menu opens, the frame picture when
  // the first game starts (F1, then F2 for a practice game).
  for (const Removal& removal :
       {Removal{"valikko.dat", " "}, Removal{"KIVI.PCX", " "}, Removal{"tausta.dat", " ;<"}}) {
    SCOPED_TRACE(removal.File);
    scripted::Reset();
    monkey::InstallDefaultData();
    scripted::At(3, [&] {
      std::remove(removal.File);
      scripted::TypeText(removal.Keys);
    });
    ::testing::internal::CaptureStderr();
    const int code = scripted::RunProgram([] { Startup(); });
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_EQ(errors, std::string(program_invocation_short_name) + ": " + removal.File +
                          ": No such file or directory\n");
  }
}

// A file that the start-up found but that is too large, or no regular file, when the game
// reads it: one error line naming it; the game neither waits in open() nor reads it whole.
TEST_F(RemovedFile, FileTurnedTooLargeOrIrregularEndsWithOneErrorLineNamingIt) {
  const struct {
    const char* File;
    std::uintmax_t Size;  // 0 for a FIFO
    const char* Keys;
    const char* Reason;
  } cases[] = {
      {"valikko.dat", (1 << 20) + 1, " ", "file too large"},
      {"KIVI.PCX", (1 << 20) + 1, " ", "file too large"},
      {"tausta.dat", (1 << 20) + 1, " ;<", "file too large"},
      {"MARSSI.MOD", (16 << 20) + 1, " ", "file too large"},
      {"valikko.dat", 0, " ", "not a regular file"},
      {"tausta.dat", 0, " ;<", "not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.File) + " " + c.Reason);
    scripted::Reset();
    monkey::InstallDefaultData();
    scripted::At(3, [&] {
      std::filesystem::remove(c.File);
      if (c.Size == 0) {
        ASSERT_EQ(mkfifo(c.File, 0644), 0);
      } else {
        std::ofstream(c.File).close();
        std::filesystem::resize_file(c.File, c.Size);  // a hole: cheap however large
      }
      scripted::TypeText(c.Keys);
    });
    ::testing::internal::CaptureStderr();
    const int code = scripted::RunProgram([] { Startup(); });
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 2);
    EXPECT_EQ(errors,
              std::string(program_invocation_short_name) + ": " + c.File + ": " + c.Reason + "\n");
    std::filesystem::remove(c.File);  // the next data set is written over it
  }
}

}  // namespace
