// Frame buffers and drawing primitives: the visible screen, the off-screen plane and the
// pixel, line, copy, scaled-copy, fade and colour-table operations.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The handle of a 320 x 200 plane of colour indices, pixel (x, y) at y * 320 + x.
using Surface = uint8_t*;

extern Surface VisibleScreen;
extern Surface BackScreen;

void InitGraphics();

void PutPixel(int16_t x, int16_t y, uint8_t colour, Surface surface);
uint8_t GetPixel(int16_t x, int16_t y, Surface surface);
void DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint8_t colour, Surface surface);
void CopySurface(Surface source, Surface destination);
void CopyScaled(int16_t x, int16_t y, int16_t destWidth, int16_t destHeight, int16_t srcWidth,
                int16_t srcHeight, Surface source, Surface destination);
void FadeOut(int16_t stepDelayMs);
void ClearSurface(uint8_t colour, Surface surface);
void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void GetDacEntry(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue);
