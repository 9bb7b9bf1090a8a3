#include "tests/match/match_fixture.h"

#include <fstream>

#include "config/config.h"
#include "graphics/text.h"
#include "platform/scripted/scripted.h"
#include "pointer/mouse.h"
#include "pointer/pointer.h"
#include "tools/makedata/pcx_writer.h"

namespace {

uint8_t BackPlane[PlaneSize];

// Distinct hues for what the game draws, so that the saved pictures read.
void TestColour(int index, uint8_t rgb[3]) {
  int r = index / 4, g = index / 4, b = index / 4;
  if (index >= 144 && index <= 159) r = 10, g = 20, b = 30 + (index - 144) * 2;
  if (index >= 96 && index <= 111) r = 5, g = 30 + (index - 96) * 2, b = 5;
  if (index >= 70 && index <= 76) r = 63, g = 50 + (index - 70), b = 0;
  if (index == 26) r = g = b = 40;
  if (index >= BackgroundBase && index < BackgroundBase + 4) r = 40, g = 36, b = 28 + index % 4;
  if (index == FrameColour) r = 20, g = 12, b = 6;
  if (index == PointerColour) r = g = b = 63;
  rgb[0] = static_cast<uint8_t>(r * 4);
  rgb[1] = static_cast<uint8_t>(g * 4);
  rgb[2] = static_cast<uint8_t>(b * 4);
}

bool InsideGrid(int x, int y) { return x >= 61 && x <= 259 && y >= 29 && y <= 173; }

}  // namespace

std::vector<uint8_t> PcxFile(const std::vector<uint8_t>& pixels) {
  PcxPicture pcx;
  pcx.Ymax = ScreenHeight - 1;
  pcx.Encoded = EncodePcxRows(pixels.data(), ScreenWidth, ScreenHeight);
  for (int i = 0; i < 256; ++i) TestColour(i, &pcx.ColourTable[static_cast<size_t>(3 * i)]);
  return PcxBytes(pcx);
}

std::vector<uint8_t> BackgroundPixels() {
  std::vector<uint8_t> pixels(PlaneSize);
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      pixels[y * ScreenWidth + x] = static_cast<uint8_t>(BackgroundBase + (x / 2 + y / 2) % 4);
  return pixels;
}

std::vector<uint8_t> FramePixels() {
  std::vector<uint8_t> pixels(PlaneSize);
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      pixels[y * ScreenWidth + x] = InsideGrid(x, y) ? 0 : FrameColour;
  return pixels;
}

void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream out(name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> PointerFile() {
  std::vector<uint8_t> bytes(160, TransparentPixel);
  for (int col = 0; col < 10; ++col)
    for (int row = col; row < 16 - col / 2; ++row) bytes[col * 16 + row] = PointerColour;
  return bytes;
}

void MatchFixture::SetUp() {
  oldDirectory_ = std::filesystem::current_path();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  directory_ = std::filesystem::temp_directory_path() /
               ("kr-match-" + std::string(info->test_suite_name()) + "-" + info->name());
  std::filesystem::remove_all(directory_);
  std::filesystem::create_directories(directory_);
  std::filesystem::current_path(directory_);

  WriteFile("tausta1.pcx", PcxFile(BackgroundPixels()));
  WriteFile("tausta.dat", PcxFile(FramePixels()));
  WriteFile("mouse.crs", PointerFile());

  scripted::Reset();
  InitGraphics();
  InitText();
  SetVideoMode(GraphicsMode);
  BackScreen = BackPlane;
  ClearSurface(0, BackScreen);

  Configuration = ConfigurationRecord{};
  Configuration.Sound = ShortText("2");
  for (int n = 1; n <= PictureCount; ++n) Configuration.PictureNames[n] = ShortText("tausta1.pcx");
  for (int n = 1; n <= ModuleCount; ++n) Configuration.ModuleNames[n] = ShortText("none.mod");

  SetStartValues();
  MatchState.PointerVisible = true;
  MatchState.GridColourChoice = 1;
  LastMouseX = LastMouseY = 0;
  const auto pointer = PointerFile();
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 16; ++j) PointerBitmap[i][j] = pointer[i * 16 + j];
}

void MatchFixture::TearDown() {
  std::filesystem::current_path(oldDirectory_);
  std::filesystem::remove_all(directory_);
}

void MatchFixture::ChooseMatch(int16_t gameType, int16_t pointLimit, int16_t winsNeeded) {
  MatchState.GameType = gameType;
  MatchState.PointLimit = pointLimit;
  MatchState.WinsNeeded = winsNeeded;
  MatchState.PlayerColour[1] = Player1Colour;
  MatchState.PlayerColour[2] = Player2Colour;
  MatchState.Wins[1] = MatchState.Wins[2] = 0;
  MatchState.FirstMenuVisit = false;
}

void MatchFixture::SavePicture(const std::string& name) {
  scripted::SavePng((oldDirectory_ / (name + ".png")).string());
}

int PixelXOfColumn(int col) { return 6 * col + 2; }
int PixelYOfRow(int row) { return 6 * row; }

std::vector<uint8_t> Region(Surface surface, int x0, int y0, int x1, int y1) {
  std::vector<uint8_t> pixels;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) pixels.push_back(surface[y * ScreenWidth + x]);
  return pixels;
}
