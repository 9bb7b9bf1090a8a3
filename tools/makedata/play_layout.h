// Where the game draws on the play screen and in the menu; the pictures leave room there.
#pragma once

#include "tools/makedata/picture.h"

namespace makedata {

// Play screen: the grid is the one transparent area of the frame picture.
constexpr Rect GridArea{61, 29, 259, 173};
constexpr Rect MessageBar{61, 174, 259, 187};
constexpr Rect ScoreBoxes[2] = {{25, 68, 53, 75}, {25, 105, 53, 112}};
constexpr Rect WinBoxes[2] = {{281, 68, 311, 75}, {281, 106, 311, 113}};
constexpr int NameRows[2] = {56, 94};  // at x 4 and x 262, up to seven characters
constexpr int PointLimitX = 152, PointLimitY = 190;

// Menu: the name fields that the text field clears, the panel of the menu lines with the
// value fields, and the box of the background preview.
constexpr Rect MenuNameFields[2] = {{134, 85, 193, 93}, {134, 99, 193, 107}};
constexpr Rect MenuLinesPanel{98, 115, 319, 182};
constexpr Rect MenuPreviewBox{1, 120, 94, 178};

}  // namespace makedata
