#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/pcx.h"
#include "platform/scripted/scripted.h"
#include "tests/data/data_files.h"
#include "tools/makedata/backgrounds.h"
#include "tools/makedata/data_set.h"
#include "tools/makedata/frame_picture.h"
#include "tools/makedata/house_palette.h"
#include "tools/makedata/menu_picture.h"
#include "tools/makedata/play_layout.h"

namespace {

using makedata::Picture;

std::vector<uint8_t> ShippedFile(std::string_view name) {
  for (const makedata::DataFile& file : makedata::DataSet())
    if (file.Name == name) return file.Generate();
  ADD_FAILURE() << "no " << name << " in the data set";
  return {};
}

struct PictureCase {
  const char* Name;
  Picture (*Draw)();
};

const PictureCase Pictures[] = {
    {"valikko.dat", makedata::DrawMenuPicture}, {"tausta.dat", makedata::DrawFramePicture},
    {"KIVI.PCX", makedata::DrawStonePicture},   {"VESI.PCX", makedata::DrawWaterPicture},
    {"PUU.PCX", makedata::DrawWoodPicture},
};

constexpr std::size_t PcxHeaderSize = 128, PcxTrailerSize = 769;

TEST(ShippedPictures, LoadThroughTheGameIntoTheDrawnPixelsAndTheHouseColourTable) {
  for (const PictureCase& c : Pictures) {
    SCOPED_TRACE(c.Name);
    scripted::Reset();
    const std::vector<uint8_t> file = ShippedFile(c.Name);
    // The game reads the encoded data in one block, as DOS did: it must stay under 64 KiB.
    ASSERT_GT(file.size(), PcxHeaderSize + PcxTrailerSize);
    EXPECT_LT(file.size() - PcxHeaderSize - PcxTrailerSize, 65536u);
    WriteTestFile(c.Name, file);

    std::vector<uint8_t> plane(PlaneSize, 0xAA);
    LoadPcx(ShortText(c.Name), plane.data());
    EXPECT_EQ(plane, c.Draw().Pixels);
    for (int i = 0; i < 256; ++i) {
      const DacColour loaded = GetDacColour(static_cast<uint8_t>(i));
      const DacColour drawn = makedata::HousePalette()[i];
      EXPECT_TRUE(loaded.Red == drawn.Red && loaded.Green == drawn.Green &&
                  loaded.Blue == drawn.Blue)
          << "colour " << i;
    }
  }
}

TEST(ShippedPictures, FrameOverlayShowsTheBackgroundExactlyThroughTheGrid) {
  scripted::Reset();
  // A name of its own: the other test writes "tausta.dat", perhaps at the same time.
  WriteTestFile("overlay.dat", ShippedFile("tausta.dat"));
  constexpr uint8_t Background = 0xEE;  // not a colour the frame uses
  std::vector<uint8_t> plane(PlaneSize, Background);
  LoadPcxOverlay(ShortText(std::string_view("overlay.dat")), plane.data());
  int wrong = 0;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      const bool showsBackground = plane[y * ScreenWidth + x] == Background;
      if (showsBackground != makedata::GridArea.Contains(x, y) && ++wrong <= 5)
        ADD_FAILURE() << "(" << x << ", " << y << ")";
    }
  EXPECT_EQ(wrong, 0);
}

// The fixed places where the game draws over the pictures.
TEST(ShippedPictures, LeaveTheGamesBoxesInItsOwnColours) {
  const Picture frame = makedata::DrawFramePicture();
  for (const makedata::Rect& box : {makedata::ScoreBoxes[0], makedata::ScoreBoxes[1],
                                    makedata::WinBoxes[0], makedata::WinBoxes[1]})
    for (int y = box.Top; y <= box.Bottom; ++y)
      for (int x = box.Left; x <= box.Right; ++x) ASSERT_EQ(frame.At(x, y), makedata::PanelColour);

  // The menu clears these areas to 0 or the panel colour as it goes; the picture matches.
  const Picture menu = makedata::DrawMenuPicture();
  auto all = [&](makedata::Rect r, uint8_t colour) {
    for (int y = r.Top; y <= r.Bottom; ++y)
      for (int x = r.Left; x <= r.Right; ++x)
        if (menu.At(x, y) != colour) return false;
    return true;
  };
  EXPECT_TRUE(all(makedata::MenuLinesPanel, makedata::Black));
  EXPECT_TRUE(all(makedata::MenuPreviewBox, makedata::Black));
  EXPECT_TRUE(all(makedata::MenuNameFields[0], makedata::PanelColour));
  EXPECT_TRUE(all(makedata::MenuNameFields[1], makedata::PanelColour));
}

double Luminance(uint8_t index) {
  const DacColour c = makedata::HousePalette()[index];
  return 0.299 * c.Red + 0.587 * c.Green + 0.114 * c.Blue;
}

// Inside the grid the backgrounds keep a medium tone: the pale marks lie well above nearly
// every pixel and black grid lines well below.
TEST(ShippedPictures, MarksAndBlackGridLinesStandOutOnEveryBackground) {
  constexpr double Margin = 8;  // of 63 levels
  const uint8_t crossColour = 144, noughtColour = 98;
  for (const PictureCase& c : Pictures) {
    if (c.Draw == makedata::DrawMenuPicture || c.Draw == makedata::DrawFramePicture) continue;
    SCOPED_TRACE(c.Name);
    const Picture picture = c.Draw();
    std::vector<double> levels;
    const makedata::Rect g = makedata::GridArea;
    for (int y = g.Top; y <= g.Bottom; ++y)
      for (int x = g.Left; x <= g.Right; ++x) levels.push_back(Luminance(picture.At(x, y)));
    std::sort(levels.begin(), levels.end());
    const double darkest = levels[levels.size() / 100], lightest = levels[levels.size() * 99 / 100];
    EXPECT_GE(darkest, Luminance(makedata::Black) + Margin);
    EXPECT_LE(lightest, Luminance(crossColour) - Margin);
    EXPECT_LE(lightest, Luminance(noughtColour) - Margin);
  }
}

}  // namespace
