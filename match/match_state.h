// The one global record of the running match, the board and the play screen.
#pragma once

#include <cstdint>

#include "platform/short_text.h"
#include "rules/board.h"

enum CellState : int16_t { Empty = 0, Cross = 1, Nought = 2, Spent = 3 };

constexpr int BoardColumns = 51;
constexpr int BoardRows = 31;
constexpr int FirstPlayColumn = 10;
constexpr int LastPlayColumn = 42;
constexpr int FirstPlayRow = 5;
constexpr int LastPlayRow = 28;
static_assert(LastPlayColumn - FirstPlayColumn + 1 == rules::PlayColumns &&
              LastPlayRow - FirstPlayRow + 1 == rules::PlayRows);
constexpr int16_t NoLimit = 9999;

// Lists that the game counts from 1 are indexed from 1; element 0 is unused.
struct MatchStateRecord {
  // settings of the match
  int16_t GameType;
  int16_t PointLimit;
  int16_t WinsNeeded;
  ShortText PlayerName[3];
  int16_t PlayerColour[3];
  int16_t ModuleIndex;
  int16_t BackgroundIndex;
  int16_t GridColour;
  int16_t GridColourChoice;
  // progress of the match and of the current game
  CellState Board[BoardColumns + 1][BoardRows + 1];  // [column][row]
  int16_t Points[3];
  int16_t Wins[3];
  bool CrossToMove;
  bool GridFull;
  bool QuitRequested;
  ShortText Message;
  bool MessagePending;
  // cursor, pointer and the main loop
  int16_t CursorCol;
  int16_t CursorRow;
  int16_t PointerX;
  int16_t PointerY;
  bool PointerVisible;
  bool PointerMoved;
  uint16_t IdleCounter;
  uint8_t LastKey;
  bool ScorePulse;
  bool FirstMenuVisit;
  // score pulse animation
  int16_t PulseColourPhase[3];
  int16_t PulseGreyPhase[3];
  int16_t PulseColourCount[3];
  int16_t PulseGreyCount[3];
};

extern MatchStateRecord MatchState;

// Program start: every field 0, false or empty, then the start values of the start-up
// (all but PointerVisible, set by StartMouse, and GridColourChoice, set last).
void SetStartValues();
