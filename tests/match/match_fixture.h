// A machine ready for play: scripted PC in graphics mode, both planes, the text fonts,
// small generated pictures, a pointer and a configuration in a temporary directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/surface.h"
#include "match/match_state.h"

// The pixel colours the fixtures draw with, so that a test can tell them apart.
constexpr uint8_t BackgroundBase = 180;  // 180..183 checker in the grid's area
constexpr uint8_t FrameColour = 200;     // the frame picture outside the grid
constexpr uint8_t PointerColour = 250;

// A 320 x 200 PCX, 256 colours, with the test palette.
std::vector<uint8_t> PcxFile(const std::vector<uint8_t>& pixels);
// The background: a checker of BackgroundBase..+3; the frame: FrameColour outside the grid.
std::vector<uint8_t> BackgroundPixels();
std::vector<uint8_t> FramePixels();
void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes);

// An arrow of PointerColour in the 160 bytes of "mouse.crs", column by column.
std::vector<uint8_t> PointerFile();

class MatchFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Menu choices as MainMenu leaves them.
  void ChooseMatch(int16_t gameType, int16_t pointLimit, int16_t winsNeeded);
  // Saves the visible plane as a PNG next to the test binary, to look at.
  void SavePicture(const std::string& name);

  std::filesystem::path oldDirectory_;
  std::filesystem::path directory_;
};

// Where a pointer lies over a cell: the top-left pixel of its interior.
int PixelXOfColumn(int col);
int PixelYOfRow(int row);

// Every pixel of a plane's rectangle, row by row.
std::vector<uint8_t> Region(Surface surface, int x0, int y0, int x1, int y1);
