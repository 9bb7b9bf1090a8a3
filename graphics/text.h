// Bitmap text from the adapter's CP437 fonts, in plain colours or row gradients.
#pragma once

#include <cstdint>

#include "graphics/surface.h"

enum FontKind : uint8_t { Font8x8 = 1, Font8x16 = 2 };

struct TextPosition {
  int16_t X, Y;
};
extern TextPosition TextPos;
extern uint8_t RowColours[16];

void InitText();
void SetTextPos(int16_t x, int16_t y);
void SetTextColour(uint8_t colour);
void SetTextGradient(uint8_t first, uint8_t last);
void DrawText(const ShortText& text, FontKind kind, Surface surface);
