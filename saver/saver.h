// The star-field screen saver shown after 3000 idle passes of play.
#pragma once

#include <cstdint>

struct Star {
  int16_t OffsetX;  // -160..159, never 0
  int16_t OffsetY;  // -100..99, never 0
  int16_t Depth;    // 1..400, larger is farther
};
constexpr int StarCount = 400;
extern Star Stars[StarCount + 1];  // 1..400

void RunScreenSaver();
void InitStars();
void MoveStars();
void DrawStars();
void EraseStars();
