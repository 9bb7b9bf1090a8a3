// Large, shaded marks of the two players (a blue cross, a green nought) for decoration.
#pragma once

#include "tools/makedata/picture.h"

namespace makedata {

constexpr Ramp CrossShade{BlueFirst, 16};
constexpr Ramp NoughtShade{GreenFirst, 16};

void DrawCrossEmblem(Picture& picture, int centreX, int centreY, int radius);
void DrawNoughtEmblem(Picture& picture, int centreX, int centreY, int radius);

}  // namespace makedata
