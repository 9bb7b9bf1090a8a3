/*
 * Defines the shared match record; SetStartValues wipes it whole, so calling it during a match
 * loses names, settings and scores.
 */
#include "match/match_state.h"

MatchStateRecord MatchState;

void SetStartValues() {
  MatchState = MatchStateRecord{};
  MatchState.CursorCol = 26;
  MatchState.CursorRow = 16;
  MatchState.PulseColourPhase[1] = MatchState.PulseColourPhase[2] = 1;
  MatchState.PulseGreyPhase[1] = MatchState.PulseGreyPhase[2] = 0;
  MatchState.ModuleIndex = 1;
  MatchState.BackgroundIndex = 1;
  MatchState.ScorePulse = true;
  MatchState.FirstMenuVisit = true;
}
