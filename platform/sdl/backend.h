// What the parts of the SDL backend tell each other.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/retrace_schedule.h"
#include "platform/sdl/scaler.h"

namespace sdl {

constexpr int TextColumns = 80;
constexpr int TextRows = 25;
constexpr int TextPixelWidth = TextColumns * 8;
constexpr int TextPixelHeight = TextRows * 16;

// ---- program ----
// SDL's hints and our own signal handlers, before SDL is first initialised.
void PrepareSdl();
// Ends the program with the conventional code 128 + signal once SIGINT, SIGTERM or SIGHUP
// has arrived.
void EndIfSignalled();

// ---- the display server ----
// Opens the video subsystem on a display a person can see; anything else is an error exit
// "no display: ...". A lost connection later is an error exit too.
void InitVideo();
// The connection to the display server broke: nothing of the window can be closed.
bool DisplayLost();

// ---- exit screen ----
// Whether an end with this code keeps the window until the player has seen why.
bool ExitScreenWanted(int exitCode);
// The text screen with the error line written into it, until a key, a click or a close.
void ShowExitScreen(const std::string& errorLine);

// ---- clock ----
double Now();  // seconds on a steady clock
// Sleeps until the time, spinning only for the last fraction of a millisecond.
void SleepUntil(double when);

// ---- window ----
// Opens the window on first use; no display is an error exit.
void OpenWindow();
bool WindowOpen();
SDL_Window* Window();
void CloseWindow();
// Handles every waiting event: quit, window changes, keys and mouse.
void PumpEvents();
// The same, unless events were handled less than the time ago.
void PumpEventsUnlessPolledWithin(double seconds);
// Window points a source pixel of the 4:3 picture, for mouse motion: never 0, and 1 where
// the window is too small to show any of it.
double PointsPerPixelAcross(int sourceWidth);
double PointsPerPixelDown(int sourceHeight);
// Alt+Enter: full screen through the window manager, or by covering the screen where there
// is none; back to the window as it was.
void ToggleFullscreen();
bool WindowHasFocus();

// ---- window manager ----
bool WindowManagerPresent(SDL_Window* window);

// ---- present ----
// Scales an indexed picture through its colours into the window and shows it: where it
// differs from the picture shown last, or whole after a repaint or a change of size or colours.
void ShowPicture(const uint8_t* indices, int width, int height, const uint32_t* colours, Fit fit);
// The window lost its content (resized, exposed): the next present is whole.
void RepaintWindow();
bool RepaintDue();

// ---- display ----
bool InGraphicsMode();
// Presents the current picture unless it is the one presented last (or force).
void PresentIfChanged();
// Presents when a frame period has passed since the last one: polls and delays call it.
void PresentIfDue();

// ---- text screen ----
// Whether the cells are the ones shown last.
bool TextScreenUnchanged();
// Draws the cells with the 8 x 16 font in the 16 text colours into the window.
void ShowTextScreen();
// A line written into the cells alone, not copied to standard output.
void PutLineOnScreen(std::string_view cp437Text, uint8_t attribute);
// The mode switch clears the text screen, as the BIOS does.
void ResetTextScreen();

// ---- keyboard ----
void HandleKeyDown(const SDL_KeyboardEvent& key);
void HandleTextInput(const SDL_TextInputEvent& text);

// ---- mouse ----
void HandleMouseMotion(const SDL_MouseMotionEvent& motion);
void HandleMouseButton(const SDL_MouseButtonEvent& button);
// At every retrace: a quick click that the game has read is forgotten.
void MouseFrameEnded();
// Ctrl+F10: the pointer goes back to the desktop until a click in the window.
void ReleaseMouse();
// Capture in graphics mode while focused and not released; free otherwise.
void UpdateMouseCapture();

}  // namespace sdl
