// "valikko.dat": the menu picture, with the title, the labels of the two names, the dark
// panel of the menu lines and value fields, and room for the background preview.
#pragma once

#include "tools/makedata/picture.h"

namespace makedata {

Picture DrawMenuPicture();

}  // namespace makedata
