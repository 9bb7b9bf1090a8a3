// PCX pictures: 256 colours, run-length encoded, with the colour table at the end.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/surface.h"

// Loads the picture into the surface and its colour table into the adapter.
void LoadPcx(const ShortText& fileName, Surface destination);
// Lays the picture over the surface; colour 0 is transparent.
void LoadPcxOverlay(const ShortText& fileName, Surface destination);
// The same from a file's bytes already in memory; the name is for the error exits.
void DrawPcx(const std::vector<uint8_t>& file, const ShortText& fileName, bool overlay,
             Surface destination);
