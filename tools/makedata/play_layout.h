// Where the game draws on the play screen and in the menu; the pictures leave room there.
#pragma once

#include "graphics/screen_layout.h"
#include "tools/makedata/picture.h"

namespace makedata {

// The game's own layout, as the pictures' rectangles.
constexpr Rect AsRect(ScreenRect r) { return {r.Left, r.Top, r.Right, r.Bottom}; }
constexpr Rect GridArea = AsRect(::GridArea);  // the one transparent area of the frame picture
constexpr Rect MessageBar = AsRect(::MessageBar);
constexpr Rect ScoreBoxes[2] = {AsRect(::ScoreBoxes[0]), AsRect(::ScoreBoxes[1])};
constexpr Rect WinBoxes[2] = {AsRect(::WinBoxes[0]), AsRect(::WinBoxes[1])};
constexpr int NameRows[2] = {::NameRows[0], ::NameRows[1]};  // at x 4 and x 262
using ::PointLimitX, ::PointLimitY;
constexpr Rect MenuNameFields[2] = {AsRect(::MenuNameFields[0]), AsRect(::MenuNameFields[1])};
constexpr Rect MenuLinesPanel = AsRect(::MenuLinesPanel);
constexpr Rect MenuPreviewBox = AsRect(::MenuPreviewBox);

}  // namespace makedata
