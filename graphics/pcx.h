// PCX pictures: 256 colours, run-length encoded, with the colour table at the end.
#pragma once

#include "graphics/surface.h"

// Loads the picture into the surface and its colour table into the adapter.
void LoadPcx(const ShortText& fileName, Surface destination);
// Lays the picture over the surface; colour 0 is transparent.
void LoadPcxOverlay(const ShortText& fileName, Surface destination);
