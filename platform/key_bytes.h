// The BIOS key bytes that the game, the keyboards of every backend and the tests agree on:
// the PC scan codes that follow a 0 byte for an extended key, and the control characters.
#pragma once

#include <cstdint>

namespace keybyte {

constexpr uint8_t Backspace = 8, Tab = 9, Enter = 13, Esc = 27, Space = 32;

constexpr uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67,
                  F10 = 68;
constexpr uint8_t Home = 71, Up = 72, PageUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                  PageDown = 81, Insert = 82, Delete = 83;

}  // namespace keybyte
