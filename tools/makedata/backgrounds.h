// The three background pictures: stone, water and wood. All are of medium tone and calm
// texture inside the grid (x 61..259, y 29..173), so that black grid lines, pale crosses
// and noughts read clearly on them.
#pragma once

#include "tools/makedata/picture.h"

namespace makedata {

Picture DrawStonePicture();
Picture DrawWaterPicture();
Picture DrawWoodPicture();

}  // namespace makedata
