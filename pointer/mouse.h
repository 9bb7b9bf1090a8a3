// The mouse driver operations, the mouse start-up and the pointer bitmap from "mouse.crs".
#pragma once

#include <cstdint>
#include <vector>

extern uint8_t PointerBitmap[10][16];  // [column][row], 255 transparent
constexpr uint8_t TransparentPixel = 255;

uint16_t GetMouseX();
uint16_t GetMouseY();
bool LeftButtonDown();
bool RightButtonDown();
void SetMousePosition(int16_t x, int16_t y);
void SetMouseRatio(int16_t horizontal, int16_t vertical);
void SetMouseSensitivity(int16_t first, int16_t second);
uint16_t SoftwareResetMouse();
bool ResetMouse();
void StartMouse();
// Fills PointerBitmap from the bytes of "mouse.crs"; fewer than 160 is an error exit.
void TakePointerBitmap(const std::vector<uint8_t>& fileBytes);
