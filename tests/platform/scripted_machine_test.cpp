// The test PC behaves as the PC the game was written for.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/scripted/scripted.h"

namespace {

class ScriptedMachine : public ::testing::Test {
 protected:
  void SetUp() override { scripted::Reset(); }
};

std::vector<int> ReadBytes(int count) {
  std::vector<int> bytes;
  for (int i = 0; i < count; ++i) bytes.push_back(ReadKeyByte());
  return bytes;
}

TEST_F(ScriptedMachine, ExtendedKeysReadAsZeroThenScanCode) {
  scripted::PressKey('a');
  scripted::PressExtended(72);  // Up
  scripted::PressKey(Cp437("ä").View()[0]);
  scripted::PressExtended(68);  // F10
  EXPECT_EQ(ReadBytes(6), (std::vector<int>{'a', 0, 72, 132, 0, 68}));
  EXPECT_EQ(scripted::KeysWaiting(), 0);
}

TEST_F(ScriptedMachine, ScanCodeOfAReadExtendedKeyStillWaits) {
  scripted::PressExtended(80);
  EXPECT_EQ(ReadKeyByte(), 0);
  EXPECT_EQ(scripted::KeysWaiting(), 0);  // the keystroke has left the buffer
  EXPECT_TRUE(KeyWaiting());              // its scan code has not
  EXPECT_EQ(ReadKeyByte(), 80);
}

TEST_F(ScriptedMachine, BufferKeepsFifteenKeystrokesAndDropsTheRest) {
  for (int i = 0; i < 14; ++i) scripted::PressKey(static_cast<uint8_t>('a' + i));
  scripted::PressExtended(75);  // the 15th, two bytes
  scripted::PressKey('z');      // dropped
  scripted::PressExtended(77);  // dropped
  EXPECT_EQ(scripted::KeysWaiting(), 15);
  std::vector<int> expected;
  for (int i = 0; i < 14; ++i) expected.push_back('a' + i);
  expected.push_back(0);
  expected.push_back(75);
  EXPECT_EQ(ReadBytes(16), expected);
  EXPECT_FALSE(KeyWaiting());
}

TEST_F(ScriptedMachine, WaitVerticalRetraceAdvancesOneFrame) {
  WaitRetrace();
  EXPECT_EQ(scripted::Frame(), 1u);
  EXPECT_NEAR(scripted::VirtualMs(), 1000.0 / 70.086, 1e-9);
  DelayMs(5);  // inside frame 2: the next retrace still begins on its boundary
  WaitRetrace();
  EXPECT_EQ(scripted::Frame(), 2u);
  EXPECT_NEAR(scripted::VirtualMs(), 2000.0 / 70.086, 1e-9);
}

TEST_F(ScriptedMachine, DelayCrossesTheRetracesItSpans) {
  DelayMs(1000);
  EXPECT_EQ(scripted::Frame(), 70u);  // 70.086 retraces a second
  EXPECT_DOUBLE_EQ(scripted::VirtualMs(), 1000.0);
}

TEST_F(ScriptedMachine, ActionsRunWhenTheirFrameBegins) {
  std::vector<uint64_t> seen;
  scripted::At(3, [&] { seen.push_back(scripted::Frame()); });
  scripted::At(1, [&] { seen.push_back(scripted::Frame()); });
  for (int i = 0; i < 5; ++i) WaitRetrace();
  EXPECT_EQ(seen, (std::vector<uint64_t>{1, 3}));
}

TEST_F(ScriptedMachine, ActionForABegunFrameRunsAtTheNextTimeAdvance) {
  DelayMs(100);
  bool ran = false;
  scripted::At(2, [&] { ran = true; });
  EXPECT_FALSE(ran);
  DelayMs(0);
  EXPECT_TRUE(ran);
}

TEST_F(ScriptedMachine, ReadingAKeyWaitsFrameByFrameForAScriptedKey) {
  scripted::At(10, [] { scripted::PressKey(13); });
  EXPECT_EQ(ReadKeyByte(), 13);
  EXPECT_EQ(scripted::Frame(), 10u);
}

TEST_F(ScriptedMachine, WaitingForAKeyThatNeverComesEndsAtTheFrameLimit) {
  scripted::SetFrameLimit(50);
  EXPECT_THROW(ReadKeyByte(), scripted::FrameLimitReached);
  EXPECT_EQ(scripted::Frame(), 50u);
}

TEST_F(ScriptedMachine, PollingWithoutKeysReachesTheFrameLimit) {
  scripted::SetFrameLimit(20);
  EXPECT_THROW(for (;;) KeyWaiting(), scripted::FrameLimitReached);
}

TEST_F(ScriptedMachine, TextOutputAppearsInTheTranscriptInUtf8) {
  WriteText(Cp437("Ladataan... ").View());
  WriteTextLine(Cp437("Löytyi").View());
  WriteTextLine(Cp437("Hyvää päivää").View());
  WriteText(Cp437("Paina näppäintä").View());
  ClearTextScreen();
  WriteText(Cp437("Näkemiin").View());
  EXPECT_EQ(scripted::Transcript(),
            (std::vector<std::string>{"Ladataan... Löytyi", "Hyvää päivää", "Paina näppäintä", "\f",
                                      "Näkemiin"}));
  EXPECT_EQ(scripted::ScreenLines(), (std::vector<std::string>{"Näkemiin"}));
}

TEST_F(ScriptedMachine, OnlyChangedFramesArePresented) {
  SetVideoMode(GraphicsMode);
  WaitRetrace();  // the mode switch
  WaitRetrace();  // nothing new
  VisiblePlane()[100] = 5;
  WaitRetrace();
  SetDacColour(7, {1, 2, 3});
  WaitRetrace();
  SetDacColour(7, {1, 2, 3});
  WaitRetrace();
  EXPECT_EQ(scripted::Presents(), 3u);
}

TEST_F(ScriptedMachine, EndProgramEndsTheRunWithItsExitCode) {
  EXPECT_EQ(scripted::RunProgram([] { EndProgram(1); }), 1);
  EXPECT_EQ(scripted::RunProgram([] {}), 0);
}

}  // namespace

namespace {

TEST_F(ScriptedMachine, EveryFrameHookSeesEachFrameNumber) {
  std::vector<uint64_t> seen;
  scripted::OnEveryFrame([&](uint64_t frame) { seen.push_back(frame); });
  DelayMs(50);  // three whole frames and a part
  EXPECT_EQ(seen, (std::vector<uint64_t>{1, 2, 3}));
}

TEST_F(ScriptedMachine, MouseDriverAnswersAsTheTestSetsIt) {
  EXPECT_EQ(MouseDriverReset(), 0xFFFF);
  EXPECT_EQ(MouseDriverSoftwareReset(), 0xFFFF);
  scripted::SetMouse(160, 100);
  scripted::SetButtons(2);
  EXPECT_EQ(MouseDriverStatus().X, 160);
  EXPECT_EQ(MouseDriverStatus().Y, 100);
  EXPECT_EQ(MouseDriverStatus().Buttons, 2);
  MouseDriverSetPosition(61, 29);
  EXPECT_EQ(MouseDriverStatus().X, 61);
  EXPECT_EQ(MouseDriverStatus().Y, 29);
  MouseDriverSetRatio(8, 16);
  MouseDriverSetSensitivity(30, 40);
  const auto settings = scripted::MouseSettings();
  EXPECT_EQ(settings.RatioH, 8);
  EXPECT_EQ(settings.RatioV, 16);
  EXPECT_EQ(settings.Threshold, 30);
  EXPECT_EQ(settings.Vertical, 40);
  EXPECT_EQ(settings.ResetCalls, 1);
  EXPECT_EQ(settings.SoftwareResetCalls, 1);

  scripted::SetMouseDriverPresent(false);
  EXPECT_EQ(MouseDriverReset(), 0);
  EXPECT_EQ(MouseDriverSoftwareReset(), 0);
}

uint64_t pulledFrames = 0;

void CountingPull(int16_t* samples, int frames, void*) {
  for (int i = 0; i < 2 * frames; ++i) samples[i] = 1000;
  pulledFrames += static_cast<uint64_t>(frames);
}

TEST_F(ScriptedMachine, AudioIsPulledFrameByFrameWithNoSampleLost) {
  pulledFrames = 0;
  ASSERT_TRUE(OpenAudio(CountingPull, nullptr));
  WaitRetrace();
  EXPECT_EQ(scripted::LastAudioBlock().size(), 2u * 629);  // 44100 / 70.086 = 629.2
  for (int i = 1; i < 70086; ++i) WaitRetrace();
  EXPECT_EQ(scripted::AudioFramesRendered(), 44100u * 1000);  // 1000 s exactly
  EXPECT_EQ(pulledFrames, 44100u * 1000);
  CloseAudio();
  WaitRetrace();
  EXPECT_EQ(pulledFrames, 44100u * 1000);
}

TEST_F(ScriptedMachine, NoAudioDeviceMeansSilence) {
  scripted::SetAudioAvailable(false);
  EXPECT_FALSE(OpenAudio(CountingPull, nullptr));
  WaitRetrace();
  EXPECT_EQ(scripted::AudioFramesRendered(), 0u);
}

TEST_F(ScriptedMachine, AudioLockIsNotTakenTwice) {
  LockAudio();
  EXPECT_THROW(LockAudio(), std::logic_error);
  UnlockAudio();
  EXPECT_THROW(UnlockAudio(), std::logic_error);
}

TEST_F(ScriptedMachine, ColourTableKeepsSixBits) {
  uint8_t block[768];
  for (int i = 0; i < 768; ++i) block[i] = static_cast<uint8_t>(i);
  LoadDacBlock(block);
  const DacColour c = GetDacColour(100);
  EXPECT_EQ(c.Red, 300 & 63);
  EXPECT_EQ(c.Green, 301 & 63);
  EXPECT_EQ(c.Blue, 302 & 63);
}

}  // namespace
