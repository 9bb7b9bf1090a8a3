/*
 * Runs matches one after another, each as games made of passes. A pass takes mouse, keyboard,
 * computer and online input, shows the cursor frame and pointer for one retrace, then scores and
 * draws. The steps work on the shared MatchState: input moves the pointer or leaves a key in
 * LastKey, scoring follows in the same pass, and GameOver and MatchOver then read the outcome. The
 * order matters, since the end of a game is tested only between passes.
 */
#include "game/main_loop.h"

#include "config/config.h"
#include "game/computer_player.h"
#include "game/menu.h"
#include "game/remote_player.h"
#include "game/startup.h"
#include "graphics/screen_layout.h"
#include "graphics/surface.h"
#include "match/game_flow.h"
#include "match/match_state.h"
#include "match/placement.h"
#include "match/scoring.h"
#include "music/music.h"
#include "platform/key_bytes.h"
#include "platform/platform.h"
#include "play_screen/play_screen.h"
#include "pointer/mouse.h"
#include "pointer/pointer.h"
#include "saver/saver.h"

namespace {

constexpr uint16_t SaverIdlePasses = 3000;

// Key bytes: a scan code and the character with the same code act alike.
constexpr uint8_t KeyRight = keybyte::Right;        // "M"
constexpr uint8_t KeyLeft = keybyte::Left;          // "K"
constexpr uint8_t KeyUp = keybyte::Up;              // "H"
constexpr uint8_t KeyDown = keybyte::Down;          // "P"
constexpr uint8_t KeyHome = keybyte::Home;          // "G"
constexpr uint8_t KeyEnd = keybyte::End;            // "O"
constexpr uint8_t KeyPageUp = keybyte::PageUp;      // "I"
constexpr uint8_t KeyPageDown = keybyte::PageDown;  // "Q"
constexpr uint8_t KeyEsc = keybyte::Esc;
constexpr uint8_t KeyEnter = keybyte::Enter;
constexpr uint8_t KeyPulseLower = 'b';
constexpr uint8_t KeyPulseUpper = 'B';
constexpr uint8_t KeyF10 = keybyte::F10;  // "D"
constexpr uint8_t KeySpace = keybyte::Space;

bool CanGoLeft() { return MatchState.CursorCol > FirstPlayColumn; }
bool CanGoRight() { return MatchState.CursorCol < LastPlayColumn; }
bool CanGoUp() { return MatchState.CursorRow > FirstPlayRow; }
bool CanGoDown() { return MatchState.CursorRow < LastPlayRow; }

// The cursor cell follows on the next pass, when UpdatePointer reads the position back.
void MovePointer(int cols, int rows) {
  // Whole cells are added, so the pointer keeps its place inside the cell. The mouse gets the new
  // position too, or UpdatePointer would read back the old one.
  MatchState.PointerX = static_cast<int16_t>(MatchState.PointerX + CellPitch * cols);
  MatchState.PointerY = static_cast<int16_t>(MatchState.PointerY + CellPitch * rows);
  SetMousePosition(MatchState.PointerX, MatchState.PointerY);
}

void TogglePointer() {
  MatchState.PointerVisible = !MatchState.PointerVisible;
  if (!MatchState.PointerVisible) ErasePointer();
}

void ShowResult() {
  // The grid is tested first, so a last mark that also reaches the point limit ends the game
  // through EndGameGridFull alone.
  if (MatchState.GridFull)
    EndGameGridFull();
  else if (MatchState.Points[1] == MatchState.PointLimit ||
           MatchState.Points[2] == MatchState.PointLimit)
    EndGameAtLimit();
}

void EndGame() {
  // A confirmed quit ends the match at once, even when its pass also scored the limit or
  // filled the grid.
  if (!MatchState.QuitRequested) ShowResult();
  DrawScores(VisibleScreen);
  CopySurface(VisibleScreen, BackScreen);
  ZoomOut(BackScreen, VisibleScreen);
}

bool MatchOver() {
  if (MatchState.QuitRequested) return true;
  // A point game without a limit is a match of one game, whatever the wins.
  if (MatchState.GameType == 1 && MatchState.PointLimit == NoLimit) return true;
  // With 2 wins needed, 1-1 is no end and PlayMatch starts a third game.
  return MatchState.Wins[1] == MatchState.WinsNeeded || MatchState.Wins[2] == MatchState.WinsNeeded;
}

}  // namespace

void MainLoop() {
  for (;;) {
    // The joiner gets the host's settings with START and so needs no menu.
    if (!JoinsOnline()) MainMenu();
    if (PlaysOnline()) MeetRemotePlayer();
    PlayMatch();
    // EndOnlinePlay ends the program, so an online run holds one match.
    if (PlaysOnline()) EndOnlinePlay();
  }
}

void PlayMatch() {
  NameComputerPlayers();
  do {
    StartGame();
    do PlayPass();
    while (!GameOver());
    EndGame();
  } while (!MatchOver());
  UnnameComputerPlayers();
}

void PlayPass() {
  if (SoundEnabled() && ModuleEnded(CurrentModule)) PlayModule(CurrentModule);
  if (MatchState.ScorePulse) PulseMoverScore();
  if (MatchState.IdleCounter == SaverIdlePasses) RunScreenSaver();
  // Online, PlayRemotePass reads the buttons itself and asks the server for the mark.
  if ((LeftButtonDown() || RightButtonDown()) && !ComputerToMove() && !MarksComeFromServer())
    PlaceMark();
  UpdatePointer();
  if (KeyWaiting()) {
    MatchState.LastKey = ReadKeyByte();
    DispatchKey();
    MatchState.IdleCounter = 0;
  }
  PlayComputerPass();
  PlayRemotePass();
  if (!MatchState.QuitRequested) {
    DrawCursorFrame(VisibleScreen);
    DrawCursorFrame(BackScreen);
  }
  if (MatchState.MessagePending) ShowMessage();
  if (MatchState.PointerVisible) DrawPointer(VisibleScreen);
  WaitRetrace();
  if (MatchState.PointerVisible) ErasePointer();
  EraseCursorFrame(VisibleScreen);
  EraseCursorFrame(BackScreen);
  // Frame and pointer are erased by now, so scoring and drawing find the screens without them.
  // Scoring also comes before the game's end is tested, so a five made by the mark that fills the
  // grid is still scored.
  ScoreFives();
  if (MatchState.ScorePulse)
    DrawIdleScore(VisibleScreen);
  else
    DrawScores(VisibleScreen);
  DrawWins(VisibleScreen);
  CheckGridFull();
}

bool GameOver() {
  return MatchState.Points[1] == MatchState.PointLimit ||
         MatchState.Points[2] == MatchState.PointLimit || MatchState.QuitRequested ||
         MatchState.GridFull;
}

// Every entry is tested in turn; only "b"/"B" ends the routine early.
void DispatchKey() {
  const uint8_t& key = MatchState.LastKey;  // ConfirmQuit leaves its answer here
  if (key == KeyRight && CanGoRight()) MovePointer(1, 0);
  if (key == KeyLeft && CanGoLeft()) MovePointer(-1, 0);
  if (key == KeyUp && CanGoUp()) MovePointer(0, -1);
  if (key == KeyDown && CanGoDown()) MovePointer(0, 1);
  // A diagonal needs both ways free: in the top row Home stays put instead of sliding left.
  if (key == KeyHome && CanGoLeft() && CanGoUp()) MovePointer(-1, -1);
  if (key == KeyEnd && CanGoLeft() && CanGoDown()) MovePointer(-1, 1);
  if (key == KeyPageUp && CanGoRight() && CanGoUp()) MovePointer(1, -1);
  if (key == KeyPageDown && CanGoRight() && CanGoDown()) MovePointer(1, 1);
  if (key == KeyEsc) ConfirmQuit();
  if (key == KeyEnter && !ComputerToMove() && !MarksComeFromServer()) PlaceMark();
  if (key == KeyPulseLower || key == KeyPulseUpper) {
    MatchState.ScorePulse = !MatchState.ScorePulse;
    return;
  }
  if (key == KeyF10) {
    // Keys are handled while the frame and pointer are off the screen, so they are put back before
    // the program leaves.
    DrawCursorFrame(VisibleScreen);
    DrawPointer(VisibleScreen);
    ExitProgram();
  }
  if (key == KeySpace) TogglePointer();
}
