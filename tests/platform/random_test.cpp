// The random source and the program's end.
#include <gtest/gtest.h>

#include <vector>

#include "platform/scripted/scripted.h"

namespace {

TEST(RandomNumbers, EveryValueBelowTheLimitComesEquallyOften) {
  SeedRandom(12345);
  for (int n : {2, 3, 7, 33}) {
    std::vector<int> counts(n, 0);
    const int draws = 2000 * n;
    for (int i = 0; i < draws; ++i) {
      const int r = RandomBelow(n);
      ASSERT_GE(r, 0);
      ASSERT_LT(r, n);
      ++counts[r];
    }
    for (int value = 0; value < n; ++value)
      EXPECT_NEAR(counts[value], 2000, 200) << "value " << value << " of " << n;
  }
}

TEST(RandomNumbers, SameSeedGivesTheSameGame) {
  std::vector<int> first, second;
  SeedRandom(7);
  for (int i = 0; i < 20; ++i) first.push_back(RandomBelow(1000));
  SeedRandom(7);
  for (int i = 0; i < 20; ++i) second.push_back(RandomBelow(1000));
  EXPECT_EQ(first, second);
  SeedRandom(8);
  second.clear();
  for (int i = 0; i < 20; ++i) second.push_back(RandomBelow(1000));
  EXPECT_NE(first, second);
}

std::vector<int> hooksRun;

TEST(ProgramEnd, HooksRunOnceLastRegisteredFirst) {
  scripted::Reset();
  hooksRun.clear();
  AtProgramEnd([] { hooksRun.push_back(1); });
  AtProgramEnd([] { hooksRun.push_back(2); });
  EXPECT_EQ(scripted::RunProgram([] { EndProgram(0); }), 0);
  EXPECT_EQ(hooksRun, (std::vector<int>{2, 1}));
  EXPECT_EQ(scripted::RunProgram([] { ErrorExit("second end"); }), 2);
  EXPECT_EQ(hooksRun, (std::vector<int>{2, 1}));
}

TEST(ProgramEnd, ErrorExitWritesOneLineAndEndsWithCodeTwo) {
  scripted::Reset();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(scripted::RunProgram([] { ErrorExit("not enough memory"); }), 2);
  const std::string line = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(line.find(": not enough memory\n"), std::string::npos) << line;
  EXPECT_EQ(line.find('\n'), line.size() - 1);
}

}  // namespace
