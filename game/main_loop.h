#pragma once

[[noreturn]] void MainLoop();
void DispatchKey();
// The game level of MainLoop: games from StartGame to the result until the match is over.
void PlayMatch();
// One pass of play, paced by the retrace.
void PlayPass();
// Whether the pass just run ended the game.
bool GameOver();
