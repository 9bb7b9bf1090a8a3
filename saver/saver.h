// The star-field screen saver shown after 3000 idle passes of play.
#pragma once

void RunScreenSaver();
void InitStars();
void MoveStars();
void DrawStars();
void EraseStars();
