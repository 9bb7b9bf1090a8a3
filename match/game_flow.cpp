/*
 * Handles the turning points of a match: building the screen and resetting the state for a new
 * game, settling a finished one, and asking before quitting. The functions share MatchState: a
 * text put in Message is either shown at once with ShowMessage or flagged with MessagePending to
 * be shown later. StartGame clears Points but not Wins, so wins add up from game to game.
 */
#include "match/game_flow.h"

#include "config/config.h"
#include "graphics/pcx.h"
#include "graphics/surface.h"
#include "match/match_state.h"
#include "music/music.h"
#include "platform/platform.h"
#include "play_screen/play_screen.h"
#include "pointer/mouse.h"
#include "pointer/pointer.h"

namespace {

constexpr auto FrameFileName = Cp437("tausta.dat");
constexpr uint8_t NeutralKey = ' ';
constexpr uint8_t QuitKey = 'k';
constexpr uint8_t StayKey = 'e';
constexpr uint8_t StayKeyUpper = 'E';
constexpr int16_t MouseHomeX = 160;
constexpr int16_t MouseHomeY = 100;

const ShortText OpeningMessages[] = {Cp437("Taistelu alkakoon!"), Cp437("Peli alkaa."),
                                     Cp437("Sotaaaa!"), Cp437("Valmistautukaa sotaan!"),
                                     Cp437("Kumpikohan voittaa?")};
const ShortText StayReplies[] = {Cp437("Peliä ei lopetettu."), Cp437("Hyvä! Jatkakaa."),
                                 Cp437("Pelistä ei poistuttu.")};
const ShortText GameWon = Cp437(" voitti pelin.");
const ShortText TournamentWon = Cp437(" voitti turnauksen!");
const ShortText GridFilled = Cp437("Ruudukko tuli täyteen!");
const ShortText Drawn = Cp437("Peli päättyi tasan");
const ShortText QuitQuestion = Cp437("Lopetetaanko (K/E?)");

template <std::size_t N>
const ShortText& PickOne(const ShortText (&texts)[N]) {
  return texts[RandomBelow(static_cast<int>(N))];
}

void PointerCycle() {
  // The pointer is on the screen only until the retrace and is gone again on return, so the caller
  // can draw without meeting it. The wait also paces the loops that call this.
  UpdatePointer();
  DrawPointer(VisibleScreen);
  WaitRetrace();
  ErasePointer();
}

// Only one byte is read: an extended key leaves its scan code for the next reader.
void WaitForKey() {
  // The pointer gets at least one cycle, even when a key is already waiting.
  do PointerCycle();
  while (!KeyWaiting());
  MatchState.LastKey = ReadKeyByte();
  // The key is used up here. A "k" left in LastKey would answer the next ConfirmQuit, which tests
  // LastKey even when no new key has come.
  MatchState.LastKey = NeutralKey;
}

void AwardWin(int winner) {
  ++MatchState.Wins[winner];
  // With WinsNeeded 3 the third win takes the tournament; with 0 or 1 each win is just a won game.
  const bool tournamentWon =
      MatchState.Wins[winner] >= MatchState.WinsNeeded && MatchState.WinsNeeded > 1;
  MatchState.Message = MatchState.PlayerName[winner] + (tournamentWon ? TournamentWon : GameWon);
}

// The player with more points wins; equal points count no win.
int Leader() {
  if (MatchState.Points[1] > MatchState.Points[2]) return 1;
  if (MatchState.Points[1] < MatchState.Points[2]) return 2;
  return 0;
}

void ShowResult() {
  ShowMessage();
  DrawWins(VisibleScreen);
  WaitForKey();
}

void ClearBoard() {
  for (auto& column : MatchState.Board)
    for (CellState& cell : column) cell = Empty;
}

}  // namespace

void StartGame() {
  ClearSurface(0, VisibleScreen);
  LoadPcx(Configuration.PictureNames[MatchState.BackgroundIndex], BackScreen);
  LoadPcxOverlay(ShortText(FrameFileName), BackScreen);
  DrawGrid(BackScreen);
  DrawNames(BackScreen);
  ZoomIn(BackScreen, VisibleScreen);
  // Leaves both planes alike, as later drawing changes both and the pointer is erased from
  // BackScreen.
  CopySurface(BackScreen, VisibleScreen);
  SaveMessageBar();
  MatchState.GridFull = false;
  MatchState.Points[1] = MatchState.Points[2] = 0;
  MatchState.QuitRequested = false;
  ClearBoard();
  MatchState.CrossToMove = true;
  DrawPointLimit(BackScreen);
  DrawPointLimit(VisibleScreen);
  // Swapped only after both DrawPointLimit calls, so they see a limit of 0 as it was set. The 9999
  // then stays in the record for the following games.
  if (MatchState.PointLimit == 0) MatchState.PointLimit = NoLimit;
  EraseCursorFrame(VisibleScreen);
  EraseCursorFrame(BackScreen);
  ChooseOpeningMessage();
  SetMousePosition(MouseHomeX, MouseHomeY);
  if (SoundEnabled()) SwitchModule();
}

void ChooseOpeningMessage() {
  MatchState.Message = PickOne(OpeningMessages);
  MatchState.MessagePending = true;
}

void EndGameAtLimit() {
  // Both at the limit in one pass: no win, and the bar shows the last message again.
  if (const int winner = Leader()) AwardWin(winner);
  ShowResult();
}

void EndGameGridFull() {
  // Two messages, each with its own key press: first that the grid is full, then the winner or the
  // draw.
  MatchState.Message = GridFilled;
  ShowMessage();
  WaitForKey();
  if (const int winner = Leader())
    AwardWin(winner);
  else
    MatchState.Message = Drawn;
  ShowResult();
}

void ConfirmQuit() {
  MatchState.Message = QuitQuestion;
  ShowMessage();
  DrawScores(VisibleScreen);
  // Only lower-case "k" quits: 75 is also the Left arrow's scan code.
  for (;;) {
    if (KeyWaiting()) MatchState.LastKey = ReadKeyByte();
    PointerCycle();
    const uint8_t key = MatchState.LastKey;
    if (key == StayKey || key == StayKeyUpper || key == QuitKey) break;
  }
  if (MatchState.LastKey == QuitKey) {
    // Only a flag: the game ends when the code that reads QuitRequested acts on it.
    MatchState.QuitRequested = true;
    return;
  }
  MatchState.Message = PickOne(StayReplies);
  MatchState.MessagePending = true;
}

void SwitchModule() {
  // The old module goes first, because LoadModule overwrites the pointer with a new one and the
  // old would be lost. A file that can't be read still gives a module, which plays silence.
  StopModule();
  FreeModule(CurrentModule);
  LoadModule(Configuration.ModuleNames[MatchState.ModuleIndex], 0, CurrentModule);
  PlayModule(CurrentModule);
}
