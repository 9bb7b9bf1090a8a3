// The colour indices the game draws with. Every picture's colour table must give them these
// meanings; the default data's house table does, and its tests check it.
#pragma once

#include <cstdint>

constexpr uint8_t MenuTextColour = 6;
constexpr uint8_t PanelColour = 26;  // score and win boxes, hidden digits, the grey grid
constexpr uint8_t WhiteColour = 31;  // the name of the black grid colour
constexpr uint8_t GridBlack = 0, GridRed = 39, GridGreen = 106, GridBlue = 151, GridBrown = 216;
constexpr uint8_t CursorCornerColour = 70, CursorMiddleColour = 76;  // a ramp 70..76
// The players' ramps of 16: marks, shaded text and spent speckle; noughts in 98.
constexpr int16_t Player1Colour = 144, Player2Colour = 96;
constexpr int PlayerShades = 16;
// Stars, nearest to farthest.
constexpr uint8_t StarColours[4] = {246, 247, 146, 150};
constexpr uint8_t PreviewInnerFrame = 218, PreviewOuterFrame = 223;
