// The text field of the menu and the palette fade-in.
#pragma once

#include <cstdint>

#include "graphics/text.h"

ShortText EditText(int16_t x, int16_t y, FontKind kind, int maxLength, const ShortText& initial);
void SavePalette();
void BlackOutPalette();
void FadeInPalette(int16_t stepDelayMs);
