// The one colour table that every picture of the data set carries. The game draws with
// fixed indices (menu text, panels, players' ramps, grid colours, cursor, stars, preview
// frame); the free indices hold ramps for the art.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/colours.h"
#include "platform/platform.h"

namespace makedata {

using Palette = std::array<DacColour, 256>;

// Indices the game itself draws with, from the game's own table.
constexpr uint8_t Black = 0;
using ::GridBlue, ::GridBrown, ::GridGreen, ::GridRed, ::MenuTextColour, ::PanelColour,
    ::PreviewInnerFrame, ::PreviewOuterFrame;
constexpr uint8_t White = WhiteColour;
constexpr uint8_t CursorFirst = CursorCornerColour;  // ..CursorMiddleColour
constexpr uint8_t GreenFirst = Player2Colour;        // player 2's ramp of 16
constexpr uint8_t BlueFirst = Player1Colour;         // player 1's ramp of 16

// Ramps of the art, each dark to light unless noted.
struct Ramp {
  uint8_t First;
  uint8_t Count;
  uint8_t At(int level) const { return static_cast<uint8_t>(First + level); }
};
constexpr Ramp PanelDarks{1, 5};
constexpr Ramp TitleGold{7, 9};  // light to dark, for shading from the top down
constexpr Ramp StoneGrey{16, 10};
constexpr Ramp BevelGrey{27, 4};
constexpr Ramp DeepRed{32, 7};
constexpr Ramp WaterBlue{48, 16};
constexpr Ramp Amber{64, 6};
constexpr Ramp WoodBrown{80, 16};
constexpr Ramp Moss{112, 16};
constexpr Ramp Dusk{128, 16};
constexpr Ramp Slate{160, 16};
constexpr Ramp Sand{176, 16};
constexpr Ramp NightSky{192, 16};
constexpr Ramp Bronze{217, 7};  // light to dark: 218 inner, 223 outer preview frame
constexpr Ramp RedWood{224, 16};

// The table in the adapter's 6-bit levels (0..63).
const Palette& HousePalette();

}  // namespace makedata
