// The SDL backend for real, in a window on the X server of the test command (Xvfb): the
// probe program shows a known picture, the tests look at the screen with xwd, type and move
// the mouse with xdotool, and read what the probe reports on its standard output.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/sdl/probe_picture.h"

namespace {

using namespace std::chrono_literals;

constexpr auto Patience = 10s;
constexpr int DefaultWidth = 960;
constexpr int DefaultHeight = 720;
constexpr double RowHeight = DefaultHeight / 200.0;  // 3.6 window rows a game row
constexpr int ColumnWidth = DefaultWidth / 320;      // 3 window columns a game column

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

int Shell(const std::string& command) { return std::system(command.c_str()); }

bool WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + Patience;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

uint32_t Xrgb(DacColour c) {
  auto eight = [](uint8_t v) { return static_cast<uint32_t>((v << 2) | (v >> 4)); };
  return eight(c.Red) << 16 | eight(c.Green) << 8 | eight(c.Blue);
}

uint32_t BlockXrgb(int gameX, int gameY) {
  return Xrgb(probe::BlockColour(probe::BlockAt(gameX, gameY)));
}

int Channel(uint32_t pixel, int shift) { return pixel >> shift & 0xFF; }

// Whether every channel of the pixel lies between those of the two colours.
bool Between(uint32_t pixel, uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16}) {
    const int p = Channel(pixel, shift), ca = Channel(a, shift), cb = Channel(b, shift);
    if (p < std::min(ca, cb) || p > std::max(ca, cb)) return false;
  }
  return true;
}

// The whole X screen, from the dump format of xwd (three or four bytes a pixel, least
// significant first, as Xvfb's 24-bit depth gives them).
struct Screenshot {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Pixels;  // XRGB
  uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

uint32_t BigEndian(const std::string& d, std::size_t at) {
  uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(d[at + i]);
  return v;
}

Screenshot TakeScreenshot(const std::string& file) {
  Screenshot shot;
  if (Shell("xwd -root -silent > " + file) != 0) return shot;
  const std::string d = ReadFile(file);
  constexpr std::size_t HeaderFields = 25;
  if (d.size() < HeaderFields * 4) return shot;
  auto field = [&](int index) { return BigEndian(d, 4 * index); };
  const uint32_t headerSize = field(0), width = field(4), height = field(5);
  const bool lsbFirst = field(7) == 0;
  const uint32_t bytesPerPixel = field(11) / 8, bytesPerLine = field(12), colours = field(19);
  const std::size_t data = headerSize + std::size_t{colours} * 12;
  if (!lsbFirst || bytesPerPixel < 3 || bytesPerLine < bytesPerPixel * width ||
      d.size() < data + std::size_t{bytesPerLine} * height)
    return shot;
  shot.Width = static_cast<int>(width);
  shot.Height = static_cast<int>(height);
  shot.Pixels.resize(std::size_t{width} * height);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      const std::size_t at = data + std::size_t{y} * bytesPerLine + bytesPerPixel * x;
      uint32_t v = 0;
      for (int i = 2; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(d[at + i]);
      shot.Pixels[std::size_t{y} * width + x] = v;
    }
  return shot;
}

struct Report {
  int Key, X, Y, Buttons;
};

// How many of the probe's 64 blocks do not show their colour at their centre, in a picture
// at (left, top) of the given size on the screen.
int BlocksAmiss(const Screenshot& shot, int left, int top, int width, int height) {
  if (shot.Width < left + width || shot.Height < top + height) return 64;
  int amiss = 0;
  for (int by = 0; by < ScreenHeight / probe::BlockHeight; ++by)
    for (int bx = 0; bx < probe::BlocksAcross; ++bx) {
      const double gx = (bx + 0.5) * probe::BlockWidth, gy = (by + 0.5) * probe::BlockHeight;
      const int x = left + static_cast<int>(gx * width / ScreenWidth);
      const int y = top + static_cast<int>(gy * height / ScreenHeight);
      amiss += shot.At(x, y) != Xrgb(probe::BlockColour(bx + probe::BlocksAcross * by));
    }
  return amiss;
}

class ProbeWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (the test command runs Xvfb)";
    StartProbe();
  }

  void TearDown() override {
    if (!pid_.empty() && ReadFile(rcFile_).empty()) Shell("kill -KILL " + pid_);
    if (!windowManager_.empty()) Shell("kill " + windowManager_ + "; sleep 0.2");
  }

  // Starts openbox on the display and waits until it announces itself on the root window.
  // On a loaded machine openbox now and then gives up at its start: it is tried again, and
  // what it said is kept for the failure message.
  bool StartWindowManager() {
    for (int attempt = 0; attempt < 3; ++attempt) {
      windowManager_ = Trimmed(ShellOutput("openbox --sm-disable > openbox.log 2>&1 & echo $!"));
      const bool announced = WaitUntil([&] {
        return ShellOutput("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") !=
                   std::string::npos ||
               Shell("kill -0 " + windowManager_ + " 2>/dev/null") != 0;
      });
      if (announced && Shell("kill -0 " + windowManager_ + " 2>/dev/null") == 0) return true;
      Shell("kill -KILL " + windowManager_ + " 2>/dev/null");
      std::cerr << "openbox did not start: " << ReadFile("openbox.log") << "\n";
    }
    windowManager_.clear();
    return false;
  }

  // Starts the probe and waits for its picture and window; the exit code lands in a file.
  void StartProbe() {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    files_ = "probe_" + name;
    outFile_ = files_ + ".out";
    errFile_ = files_ + ".err";
    rcFile_ = files_ + ".rc";
    const std::string pidFile = files_ + ".pid";
    for (const std::string& f : {outFile_, errFile_, rcFile_, pidFile}) std::remove(f.c_str());
    Shell("( sh -c 'echo $$ > " + pidFile + "; exec " PROBE "' > " + outFile_ + " 2> " + errFile_ +
          "; echo $? > " + rcFile_ + " ) &");
    ASSERT_TRUE(WaitForOutput(probe::GraphicsShown)) << ReadFile(errFile_);
    pid_ = Trimmed(ReadFile(pidFile));
    window_ = Trimmed(ShellOutput("timeout 10 xdotool search --sync --onlyvisible --pid " + pid_));
    ASSERT_FALSE(window_.empty()) << "no window of the probe";
    window_ = window_.substr(0, window_.find('\n'));
    ReadGeometry();
  }

  void ReadGeometry() {
    std::istringstream lines(ShellOutput("xdotool getwindowgeometry --shell " + window_));
    for (std::string line; std::getline(lines, line);) {
      const auto eq = line.find('=');
      if (eq == std::string::npos) continue;
      const std::string key = line.substr(0, eq);
      const int value = std::atoi(line.c_str() + eq + 1);
      if (key == "X") x_ = value;
      if (key == "Y") y_ = value;
      if (key == "WIDTH") width_ = value;
      if (key == "HEIGHT") height_ = value;
    }
  }

  // Resizes the window and waits until the X server reports the size.
  void ResizeWindow(int width, int height) {
    Xdotool("windowsize " + window_ + " " + std::to_string(width) + " " + std::to_string(height));
    ASSERT_TRUE(WaitUntil([&] {
      ReadGeometry();
      return width_ == width && height_ == height;
    })) << width
        << " x " << height;
  }

  static std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
  }

  std::string ShellOutput(const std::string& command) {
    const std::string file = files_ + ".shell";
    Shell(command + " > " + file);
    return ReadFile(file);
  }

  std::string Output() const { return ReadFile(outFile_); }

  bool WaitForOutput(const std::string& text) const {
    return WaitUntil([&] { return Output().find(text) != std::string::npos; });
  }

  void Xdotool(const std::string& arguments) {
    ASSERT_EQ(Shell("xdotool " + arguments), 0) << arguments;
  }

  std::vector<Report> Reports() const {
    std::vector<Report> reports;
    std::istringstream lines(Output());
    for (std::string line; std::getline(lines, line);) {
      Report r{};
      if (std::sscanf(line.c_str(), "key %d mouse %d %d %d", &r.Key, &r.X, &r.Y, &r.Buttons) == 4)
        reports.push_back(r);
    }
    return reports;
  }

  std::vector<int> KeysSince(std::size_t first) const {
    std::vector<int> keys;
    const std::vector<Report> reports = Reports();
    for (std::size_t i = first; i < reports.size(); ++i) keys.push_back(reports[i].Key);
    return keys;
  }

  bool WaitForReports(std::size_t count) const {
    return WaitUntil([&] { return Reports().size() >= count; });
  }

  // Presses a key for the probe to report the mouse, and returns that report.
  Report MouseNow() {
    const std::size_t before = Reports().size();
    Xdotool("key m");
    EXPECT_TRUE(WaitForReports(before + 1));
    return Reports().back();
  }

  Screenshot Shot() { return TakeScreenshot(files_ + ".xwd"); }

  // The exit code, once the probe has ended; -1 when it does not end.
  int ExitCode() const {
    if (!WaitUntil([&] { return !ReadFile(rcFile_).empty(); })) return -1;
    return std::atoi(ReadFile(rcFile_).c_str());
  }

  std::string files_, outFile_, errFile_, rcFile_, pid_, window_, windowManager_;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
};

TEST_F(ProbeWindow, GameScreenFillsTheDefaultWindowWithEvenSharpPixels) {
  ASSERT_EQ(width_, DefaultWidth);
  ASSERT_EQ(height_, DefaultHeight);
  const Screenshot shot = Shot();
  ASSERT_GE(shot.Width, x_ + width_);
  ASSERT_GE(shot.Height, y_ + height_);
  int wrong = 0;
  for (int wy = 0; wy < DefaultHeight; ++wy) {
    // The game row under the centre of this window row, and how near it is to a row edge.
    const double gameY = (wy + 0.5) / RowHeight;
    const int row = static_cast<int>(gameY);
    const double fraction = gameY - row;
    const double edgeRows = 1 / RowHeight;  // one window row, in game rows
    const int neighbour = fraction < edgeRows ? row - 1 : fraction > 1 - edgeRows ? row + 1 : row;
    for (int wx = 0; wx < DefaultWidth; ++wx) {
      const int column = wx / ColumnWidth;
      const uint32_t pixel = shot.At(x_ + wx, y_ + wy);
      const uint32_t own = BlockXrgb(column, row);
      const bool right = neighbour == row || neighbour < 0 || neighbour >= ScreenHeight
                             ? pixel == own
                             : Between(pixel, own, BlockXrgb(column, neighbour));
      if (!right && ++wrong <= 5)
        ADD_FAILURE() << "window pixel " << wx << ", " << wy << " is " << std::hex << pixel
                      << ", game pixel " << std::dec << column << ", " << row << " is " << std::hex
                      << own;
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(ProbeWindow, ResizedWindowKeepsFourToThreeBetweenBlackBarsAndMouseSteps) {
  constexpr int Width = 1100, Height = 660;
  constexpr int PictureWidth = Height * 4 / 3, Left = (Width - PictureWidth) / 2;  // 880, 110
  ASSERT_NO_FATAL_FAILURE(ResizeWindow(Width, Height));
  // Block (0, 1) is green: the picture's left edge shows once the window has been repainted.
  const uint32_t green = BlockXrgb(0, probe::BlockHeight);
  const int midRow = static_cast<int>(1.5 * probe::BlockHeight * Height / ScreenHeight);
  Screenshot shot;
  ASSERT_TRUE(WaitUntil([&] {
    shot = Shot();
    return shot.Width >= x_ + Width && shot.At(x_ + Left + 1, y_ + midRow) == green;
  }));
  for (int wy = 0; wy < Height; ++wy)
    for (int wx : {0, Left / 2, Left - 1, Width - Left, Width - 1})
      ASSERT_EQ(shot.At(x_ + wx, y_ + wy), 0u) << "bar at " << wx << ", " << wy;

  // 3.3 window rows a game row now: 33 rows down are 10 game rows.
  const Report before = MouseNow();
  Xdotool("mousemove_relative -- 0 33");
  const Report after = MouseNow();
  EXPECT_EQ(after.X, before.X);
  EXPECT_EQ(after.Y, before.Y + 10);
}

TEST_F(ProbeWindow, FramesPresentedInPartsShowWhatWholeFramesShow) {
  // The window's pixels, once a change of the picture has been presented.
  auto presented = [&] {
    const std::string out = Output();
    int count = 0;
    for (auto at = out.find(probe::Presented); at != std::string::npos;
         at = out.find(probe::Presented, at + 1))
      ++count;
    return count;
  };
  auto windowAfter = [&](const char* key) {
    const int before = presented();
    Xdotool(std::string("key ") + key);
    EXPECT_TRUE(WaitUntil([&] { return presented() > before; })) << key;
    const Screenshot shot = Shot();
    std::vector<uint32_t> pixels;
    for (int y = 0; y < DefaultHeight; ++y)
      for (int x = 0; x < DefaultWidth; ++x) pixels.push_back(shot.At(x_ + x, y_ + y));
    return pixels;
  };
  auto differ = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    EXPECT_EQ(a.size(), b.size());
    int count = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) count += a[i] != b[i];
    return count;
  };
  std::vector<uint32_t> before = windowAfter("f");
  for (int round = 0; round < 5; ++round) {
    const std::vector<uint32_t> partial = windowAfter("p");
    // The scattered block alone is 20 x 10 game pixels, some 2000 window pixels: a window
    // that shows no change was not presented at all.
    EXPECT_GT(differ(before, partial), 1000) << "round " << round << ": the change is not shown";
    // A colour that no pixel shows changes: the same picture, presented whole.
    const std::vector<uint32_t> whole = windowAfter("f");
    EXPECT_EQ(differ(partial, whole), 0) << "round " << round;
    before = whole;
  }
}

// Keys typed while the program was busy before its error exit were meant for it, not for the
// exit screen, which waits for a key of its own.
TEST_F(ProbeWindow, KeyPressedBeforeTheExitScreenDoesNotCloseIt) {
  Xdotool("key x");
  ASSERT_TRUE(WaitForOutput(probe::Failing));
  Xdotool("key space");
  Xdotool("click 1");
  ASSERT_TRUE(WaitUntil([&] {
    return ReadFile(errFile_).find(probe::FailureLine) != std::string::npos;
  })) << "no error exit";
  std::this_thread::sleep_for(1500ms);
  EXPECT_TRUE(ReadFile(rcFile_).empty()) << "the exit screen closed without a new key";
  Xdotool("key space");
  EXPECT_EQ(ExitCode(), 2);
}

TEST_F(ProbeWindow, OnePixelWindowShowsNothingAndTheMouseMovesAPixelAPoint) {
  ASSERT_NO_FATAL_FAILURE(ResizeWindow(1, 1));
  const Report before = MouseNow();
  Xdotool("mousemove_relative -- 5 3");
  const Report after = MouseNow();
  EXPECT_EQ(after.X, before.X + 5);
  EXPECT_EQ(after.Y, before.Y + 3);
  EXPECT_EQ(ReadFile(errFile_), "") << "no sanitizer report";
}

TEST_F(ProbeWindow, TextScreenIsDrawnInWholePixelsBetweenBlackBars) {
  Xdotool("key Escape");
  ASSERT_TRUE(WaitForOutput(probe::TextShown));
  EXPECT_NE(Output().find(std::string(probe::Goodbye) + "\n"), std::string::npos) << Output();

  // The 640 x 400 text screen, each glyph pixel the same whole number of window pixels.
  struct Case {
    int Width, Height;
    int Left, Top, Scale;
  };
  const Case cases[] = {
      {DefaultWidth, DefaultHeight, 160, 160, 1},  // 1.5 x 1.8 would fit, a whole 1 x 1 does
      {1280, 1000, 0, 100, 2},                     // 4:3 is 1280 x 960: twice on each axis
  };
  constexpr auto goodbyeBytes = Cp437(probe::Goodbye);
  const std::string_view goodbye = goodbyeBytes.View();
  const uint8_t* font = Font8x16Table();
  auto lit = [&](int x, int y) {  // the text screen's pixel (x, y)
    const std::size_t cell = x / 8;
    if (y >= 16 || cell >= goodbye.size()) return false;
    return (font[static_cast<uint8_t>(goodbye[cell]) * 16 + y] << (x % 8) & 0x80) != 0;
  };
  for (const Case& c : cases) {
    if (c.Width != DefaultWidth) {
      Xdotool("windowmove " + window_ + " 0 0");  // so that it fits the X screen
      ASSERT_NO_FATAL_FAILURE(ResizeWindow(c.Width, c.Height));
    }
    const int right = c.Left + 640 * c.Scale, bottom = c.Top + 400 * c.Scale;
    // Light grey as colour 7 of the text mode, from the first column of the "K".
    const auto expected = [&](int wx, int wy) -> uint32_t {
      if (wx < c.Left || wx >= right || wy < c.Top || wy >= bottom) return 0;
      return lit((wx - c.Left) / c.Scale, (wy - c.Top) / c.Scale) ? 0xAAAAAAu : 0u;
    };
    // The resized window may show the old picture for a moment.
    Screenshot shot;
    auto wrongPixels = [&] {
      if (shot.Width < x_ + c.Width || shot.Height < y_ + c.Height) return -1;
      int wrong = 0;
      for (int wy = 0; wy < c.Height; ++wy)
        for (int wx = 0; wx < c.Width; ++wx) wrong += shot.At(x_ + wx, y_ + wy) != expected(wx, wy);
      return wrong;
    };
    WaitUntil([&] {
      shot = Shot();
      return wrongPixels() == 0;
    });
    const int wrong = wrongPixels();
    for (int wy = 0, shown = 0; wrong > 0 && wy < c.Height; ++wy)
      for (int wx = 0; wx < c.Width; ++wx) {
        const uint32_t pixel = shot.At(x_ + wx, y_ + wy);
        if (pixel != expected(wx, wy) && ++shown <= 5)
          ADD_FAILURE() << c.Width << " x " << c.Height << ": window pixel " << wx << ", " << wy
                        << " is " << std::hex << pixel << ", not " << expected(wx, wy);
      }
    EXPECT_EQ(wrong, 0) << c.Width << " x " << c.Height;
  }
}

TEST_F(ProbeWindow, AltEnterTwiceGivesTheWindowBackWithAWholePictureEachTime) {
  for (const bool withWindowManager : {false, true}) {
    const std::string what = withWindowManager ? "with openbox" : "without a window manager";
    if (withWindowManager) {
      Shell("kill -KILL " + pid_);
      ASSERT_TRUE(StartWindowManager()) << "openbox did not start";
      ASSERT_NO_FATAL_FAILURE(StartProbe());
      Xdotool("windowactivate --sync " + window_);
    }
    const int x = x_, y = y_;
    ASSERT_EQ(width_, DefaultWidth) << what;
    Xdotool("key alt+Return");
    // The whole X screen, 1280 x 1024: the 4:3 picture is 1280 x 960 between bars.
    Screenshot shot;
    EXPECT_TRUE(WaitUntil([&] {
      ReadGeometry();
      shot = Shot();
      return width_ == shot.Width && height_ == shot.Height &&
             BlocksAmiss(shot, 0, (shot.Height - shot.Width * 3 / 4) / 2, shot.Width,
                         shot.Width * 3 / 4) == 0;
    })) << what
        << ": full screen is " << width_ << " x " << height_ << " at " << x_ << ", " << y_;
    Xdotool("key alt+Return");
    EXPECT_TRUE(WaitUntil([&] {
      ReadGeometry();
      return width_ == DefaultWidth && height_ == DefaultHeight && x_ == x && y_ == y &&
             BlocksAmiss(Shot(), x_, y_, DefaultWidth, DefaultHeight) == 0;
    })) << what
        << ": the window is " << width_ << " x " << height_ << " at " << x_ << ", " << y_;
    // The mouse still moves the driver by the window's game pixels.
    const Report before = MouseNow();
    Xdotool("mousemove_relative -- 30 36");
    const Report after = MouseNow();
    EXPECT_EQ(after.X, before.X + 10) << what;
    EXPECT_EQ(after.Y, before.Y + 10) << what;
  }
}

TEST_F(ProbeWindow, KeysArriveAsTheBiosByteStream) {
  struct Key {
    const char* Name;
    std::vector<int> Bytes;
  };
  const Key keys[] = {
      {"Return", {13}},
      {"Up", {0, 72}},
      {"F1", {0, 59}},
      {"F10", {0, 68}},
      {"Delete", {0, 83}},
      {"Home", {0, 71}},
      {"Next", {0, 81}},
      {"BackSpace", {8}},
      {"Tab", {9}},
      {"space", {32}},
      {"adiaeresis", {132}},
      {"odiaeresis", {148}},
      {"aring", {134}},
      {"shift+adiaeresis", {142}},
      {"shift+odiaeresis", {153}},
      {"shift+aring", {143}},
  };
  // xdotool types a letter that the keymap lacks by binding it to a spare key for a moment;
  // on a loaded machine the program may read the key after the binding is gone. So such
  // keys go one at a time, each held bound long enough and read before the next.
  std::vector<int> expected;
  for (const Key& key : keys) {
    expected.insert(expected.end(), key.Bytes.begin(), key.Bytes.end());
    Xdotool(std::string("key --delay 300 ") + key.Name);
    EXPECT_TRUE(WaitForReports(expected.size())) << key.Name;
  }
  expected.push_back('A');
  Xdotool("type A");
  EXPECT_TRUE(WaitForReports(expected.size()));
  EXPECT_EQ(KeysSince(0), expected);
}

TEST_F(ProbeWindow, HeldKeyRepeats) {
  Xdotool("keydown Up sleep 1.5 keyup Up");
  // The host repeats after about 660 ms, every 40 ms: far more than three in a second and a half.
  EXPECT_TRUE(WaitForReports(2 * 4));
  const std::vector<int> keys = KeysSince(0);
  for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], i % 2 ? 72 : 0) << i;
}

TEST_F(ProbeWindow, KeystrokesBeyondFifteenAreDropped) {
  Xdotool("type w");
  ASSERT_TRUE(WaitForReports(1));
  Xdotool("type --delay 20 abcdefghijklmnopqrst");  // 20 keys while the probe is not reading
  ASSERT_TRUE(WaitForOutput(probe::Resumed));
  ASSERT_TRUE(WaitForReports(1 + 15));
  std::this_thread::sleep_for(300ms);  // room for any key that should not be there
  std::vector<int> expected;
  for (char c = 'a'; c <= 'o'; ++c) expected.push_back(c);
  EXPECT_EQ(KeysSince(1), expected);
}

TEST_F(ProbeWindow, RelativeMotionMovesTheDriverByGamePixelsWithinTheScreen) {
  struct Move {
    int Dx, Dy;
    int X, Y;
  };
  // 3 window columns and 3.6 window rows a game pixel in the default window.
  const Move moves[] = {
      {30, 36, 170, 110}, {-3, 0, 169, 110}, {-3000, -3000, 0, 0}, {5000, 5000, 319, 199}};
  EXPECT_EQ(MouseNow().X, probe::MouseStartX);
  for (const Move& m : moves) {
    Xdotool("mousemove_relative -- " + std::to_string(m.Dx) + " " + std::to_string(m.Dy));
    const Report r = MouseNow();
    EXPECT_EQ(r.X, m.X) << m.Dx << ", " << m.Dy;
    EXPECT_EQ(r.Y, m.Y) << m.Dx << ", " << m.Dy;
  }
  const std::pair<const char*, int> buttons[] = {{"1", 1}, {"3", 2}};
  for (const auto& [button, bit] : buttons) {
    Xdotool(std::string("mousedown ") + button);
    EXPECT_EQ(MouseNow().Buttons, bit) << "button " << button;
    Xdotool(std::string("mouseup ") + button);
    EXPECT_EQ(MouseNow().Buttons, 0) << "button " << button;
  }
}

TEST_F(ProbeWindow, QuickClickReadsAsDownOnceThenUp) {
  // Press and release arrive in one poll: the next status read still sees the press.
  const std::pair<const char*, int> buttons[] = {{"1", 1}, {"3", 2}};
  for (const auto& [button, bit] : buttons) {
    Xdotool(std::string("click ") + button);
    EXPECT_EQ(MouseNow().Buttons, bit) << "button " << button;
    EXPECT_EQ(MouseNow().Buttons, 0) << "button " << button;
  }
}

TEST_F(ProbeWindow, CtrlF10ReleasesTheMouseUntilAClickInTheWindow) {
  const std::size_t before = Reports().size();
  Xdotool("key ctrl+F10");
  Xdotool("mousemove_relative -- 30 0");
  const Report released = MouseNow();
  EXPECT_EQ(released.X, probe::MouseStartX) << "the free mouse does not move the driver";
  EXPECT_EQ(KeysSince(before), std::vector<int>{'m'}) << "Ctrl+F10 is not the game's key";
  Xdotool("click 1");
  EXPECT_EQ(MouseNow().Buttons, 0) << "the click that takes the mouse back is not the game's";
  Xdotool("mousemove_relative -- 30 0");
  EXPECT_EQ(MouseNow().X, probe::MouseStartX + 10);
}

TEST_F(ProbeWindow, SignalsEndTheProgramWith128PlusTheirNumber) {
  const struct {
    const char* Name;
    int Code;
  } signals[] = {{"TERM", 128 + 15}, {"INT", 128 + 2}, {"HUP", 128 + 1}};
  for (const auto& signal : signals) {
    if (std::string(signal.Name) != "TERM") StartProbe();
    Shell(std::string("kill -") + signal.Name + " " + pid_);
    EXPECT_EQ(ExitCode(), signal.Code) << "SIG" << signal.Name << ", " << ReadFile(errFile_);
  }
}

TEST(ProbeWithoutDisplay, EndsWithAnErrorExitSayingSo) {
  const std::string rc = "probe_no_display.rc", err = "probe_no_display.err";
  Shell("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 " PROBE " > /dev/null 2> " + err +
        "; echo $? > " + rc);
  EXPECT_EQ(std::atoi(ReadFile(rc).c_str()), 2);
  EXPECT_NE(ReadFile(err).find("no display"), std::string::npos) << ReadFile(err);
}

}  // namespace
