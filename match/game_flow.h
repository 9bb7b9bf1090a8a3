// The start of a game, its results, tournaments and the quit question.
#pragma once

void StartGame();
void ChooseOpeningMessage();
void EndGameAtLimit();
void EndGameGridFull();
void ConfirmQuit();
void SwitchModule();
