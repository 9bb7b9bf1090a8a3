// A port feature: the computer at the keyboard for player 2 or player 1, chosen in the main
// menu with F8 and F9 and kept for the run. Its moves go through PlaceMark on the cursor cell.
#pragma once

#include <optional>

#include "opponent/opponent.h"
#include "platform/short_text.h"

// F8 (player 2) and F9 (player 1) in the main menu: a person, the computer at strength
// 1, 2, 3, a person again; the player's name field shows the computer's name meanwhile.
void CycleComputerPlayer(int player);
// Strength 0 puts a person at the keyboard for the player (1 or 2).
void SetComputerStrength(int player, int strength);
// The menu lines with the choices along the bottom, each behind its player's mark.
void DrawComputerChoice();
// 0 for a person, else the strength of the computer playing for the player.
int ComputerStrength(int player);
// The player's typed name, or the computer's own ("Robo", "Kone") when it plays without one.
ShortText NameShown(int player);
// Whether the mark to place now is the computer's; a person's button and Enter then wait.
bool ComputerToMove();
// Around a match: a computer without a typed name plays under its default name.
void NameComputerPlayers();
void UnnameComputerPlayers();
// One pass of the computer's turn: it thinks beside the passes, then the cursor frame glides
// to its cell, then PlaceMark, which counts as activity like a key.
void PlayComputerPass();

// The choice of a move beside the main loop, on copies of the position: the passes go on
// meanwhile. The search is bounded by work, not time, so the move is the same however long
// it takes.
void StartThinking(const opponent::Board& board, opponent::Cell side, const opponent::Rules& rules,
                   const opponent::Settings& settings);
// True once the move started last is chosen; `move` is then the choice (nothing when no cell
// was free).
bool PollThinking(std::optional<opponent::Move>& move);
