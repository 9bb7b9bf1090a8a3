// The game's own pointer sprite and the board cursor frame.
#pragma once

#include "graphics/surface.h"

extern int16_t LastMouseX;
extern int16_t LastMouseY;

void UpdatePointer();
void DrawPointer(Surface surface);
void ErasePointer();
void DrawCursorFrame(Surface surface);
void EraseCursorFrame(Surface surface);
