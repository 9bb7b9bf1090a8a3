// "tausta.dat": the frame of the play screen, laid over the background with colour 0
// transparent. It is transparent exactly over the grid.
#pragma once

#include "tools/makedata/picture.h"

namespace makedata {

Picture DrawFramePicture();

}  // namespace makedata
