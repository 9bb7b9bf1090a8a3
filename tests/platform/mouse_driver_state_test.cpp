// The mouse driver state of the backends with a real pointer: motion with its fractions
// kept, clamping to the screen, and a quick click that is seen although released at once.
#include "platform/mouse_driver_state.h"

#include <gtest/gtest.h>

namespace {

constexpr uint16_t Left = MouseDriverState::LeftBit;
constexpr uint16_t Right = MouseDriverState::RightBit;

TEST(MouseDriverState, MotionKeepsFractionsUntilTheyMakeAWholePixel) {
  MouseDriverState driver;
  driver.SetPosition(100, 100);
  driver.Move(0.4, -0.4);
  driver.Move(0.4, -0.4);
  EXPECT_EQ(driver.X(), 100);
  EXPECT_EQ(driver.Y(), 100);
  driver.Move(0.4, -0.4);
  EXPECT_EQ(driver.X(), 101);
  EXPECT_EQ(driver.Y(), 99);
}

TEST(MouseDriverState, StaysOnTheScreenAndASetPositionDropsTheFractions) {
  MouseDriverState driver;
  driver.SetPosition(5, 5);
  driver.Move(-50, 500);
  EXPECT_EQ(driver.X(), 0);
  EXPECT_EQ(driver.Y(), ScreenHeight - 1);
  driver.Move(0.9, 0);
  driver.SetPosition(400, 10);
  driver.Move(0.5, 0);
  EXPECT_EQ(driver.X(), ScreenWidth - 1);
  driver.SetPosition(10, 10);
  driver.Move(0.5, 0);
  EXPECT_EQ(driver.X(), 10) << "the 0.9 from before the set position is gone";
}

// The game reads the left and the right button with separate calls in one pass.
TEST(MouseDriverState, AQuickClickIsSeenThroughTheWholeFrameInWhichItIsFirstRead) {
  struct Case {
    const char* Name;
    bool ReleasedBeforeRead;
    bool FrameEndsBeforeRead;
    uint16_t SeenAfterNextFrame;
  } cases[] = {
      {"held", false, false, Left},
      {"released before the game looked", true, false, 0},
      {"released, and a frame passed unread", true, true, 0},
  };
  for (const Case& c : cases) {
    MouseDriverState driver;
    driver.Press(Left);
    if (c.ReleasedBeforeRead) driver.Release(Left);
    if (c.FrameEndsBeforeRead) driver.FrameEnded();
    EXPECT_EQ(driver.Status().Buttons, Left) << c.Name;
    EXPECT_EQ(driver.Status().Buttons, Left) << c.Name << ": a second read in the frame";
    driver.FrameEnded();
    EXPECT_EQ(driver.Status().Buttons, c.SeenAfterNextFrame) << c.Name;
  }
}

TEST(MouseDriverState, ButtonsAreKeptApart) {
  MouseDriverState driver;
  driver.Press(Right);
  driver.Press(Left);
  driver.Release(Left);
  driver.Status();
  driver.FrameEnded();
  EXPECT_EQ(driver.Status().Buttons, Right);
}

}  // namespace
