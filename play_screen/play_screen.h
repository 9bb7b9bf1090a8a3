// The play screen: grid, names, score panels and their pulse, win counters, point limit,
// message bar, and the zoom transitions.
#pragma once

#include "graphics/surface.h"

void DrawGrid(Surface surface);
void DrawNames(Surface surface);
void DrawScores(Surface surface);
void DrawIdleScore(Surface surface);
void DrawWins(Surface surface);
void DrawPointLimit(Surface surface);
void SaveMessageBar();
void ShowMessage();
void PulseMoverScore();
void ZoomIn(Surface source, Surface destination);
void ZoomOut(Surface source, Surface destination);
