// Where the game draws on the play screen and in the menu, in screen pixels; the default
// data's pictures leave room in the same places.
#pragma once

#include <cstdint>

#include "rules/board.h"

struct ScreenRect {
  int16_t Left, Top, Right, Bottom;  // inclusive
};

// The play screen. The grid: 33 columns by 24 rows of 6-pixel cells.
constexpr ScreenRect GridArea{61, 29, 259, 173};
constexpr int16_t CellPitch = 6;
constexpr int GridColumns = (GridArea.Right - GridArea.Left) / CellPitch;
constexpr int GridRows = (GridArea.Bottom - GridArea.Top) / CellPitch;
static_assert(GridColumns == rules::PlayColumns && GridRows == rules::PlayRows);
constexpr ScreenRect MessageBar{61, 174, 259, 187};
constexpr ScreenRect ScoreBoxes[2] = {{25, 68, 53, 75}, {25, 105, 53, 112}};
constexpr ScreenRect WinBoxes[2] = {{281, 68, 311, 75}, {281, 106, 311, 113}};
constexpr int16_t LeftNameX = 4, RightNameX = 262;
constexpr int16_t NameRows[2] = {56, 94};  // up to seven characters
constexpr int16_t PointLimitX = 152, PointLimitY = 190;

// The menu: the name fields that the text field clears, the panel of the menu lines with the
// value fields, and the box of the background preview.
constexpr ScreenRect MenuNameFields[2] = {{134, 85, 193, 93}, {134, 99, 193, 107}};
constexpr ScreenRect MenuLinesPanel{98, 115, 319, 182};
constexpr ScreenRect MenuPreviewBox{1, 120, 94, 178};
