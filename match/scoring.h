/*
 * Scores fives, repaints their cells and tests for a full grid.
 */
#pragma once

#include <cstdint>

void ScoreFives();
void PaintSpentCell(int16_t col, int16_t row, int16_t baseColour);
void CheckGridFull();
