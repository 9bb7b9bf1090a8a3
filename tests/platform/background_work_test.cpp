// The real PC's work beside the game: it runs on a thread of its own, so that the caller goes
// on while it works, and a new piece of work waits for the last.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/platform.h"
#include "platform/posix/program_end.h"

namespace {

TEST(BackgroundWork, TheCallerGoesOnWhileTheWorkRunsAndSeesItsResultAfter) {
  std::atomic<bool> release{false};
  int result = 0;
  StartBackgroundWork([&] {
    // Work done on the caller's thread would wait here for good: it gives up after a while.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!release.load() && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    result = 42;
  });
  EXPECT_FALSE(BackgroundWorkDone());
  release = true;
  while (!BackgroundWorkDone()) std::this_thread::yield();
  EXPECT_EQ(result, 42);
}

TEST(BackgroundWork, ANewPieceOfWorkWaitsForTheLast) {
  std::atomic<int> order{0};
  int firstEnded = 0, secondStarted = 0;
  StartBackgroundWork([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    firstEnded = ++order;
  });
  StartBackgroundWork([&] { secondStarted = ++order; });
  while (!BackgroundWorkDone()) std::this_thread::yield();
  EXPECT_EQ(firstEnded, 1);
  EXPECT_EQ(secondStarted, 2);
}

// At the program's end the work is waited for, before the statics it may read are destroyed.
TEST(BackgroundWork, TheProgramsEndWaitsForTheWork) {
  std::atomic<bool> ended{false};
  StartBackgroundWork([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ended = true;
  });
  RunProgramEndHooks();
  EXPECT_TRUE(ended);
}

}  // namespace
