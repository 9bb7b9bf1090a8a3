// A port feature: the computer at the keyboard for player 2, chosen in the main menu
// with F8 and kept for the run. Its moves go through PlaceMark on the cursor cell.
#pragma once

// F8 in the main menu: a person, the computer at strength 1, 2, 3, a person again.
void CycleComputerPlayer();
// Strength 0 puts a person at the keyboard for the player (1 or 2).
void SetComputerStrength(int player, int strength);
// The eighth menu line with the choice.
void DrawComputerChoice();
// 0 for a person, else the strength of the computer playing for the player.
int ComputerStrength(int player);
// Whether the mark to place now is the computer's; a person's button and Enter then wait.
bool ComputerToMove();
// Around a match: a computer without a typed name plays under its default name.
void NameComputerPlayers();
void UnnameComputerPlayers();
// One pass of the computer's turn: the cursor frame glides to its cell, then PlaceMark.
void PlayComputerPass();
