// What the parts of the SDL backend tell each other.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace sdl {

constexpr double RetraceHz = 70.086;
constexpr double FramePeriod = 1.0 / RetraceHz;  // seconds
constexpr int TextColumns = 80;
constexpr int TextRows = 25;
constexpr int TextPixelWidth = TextColumns * 8;
constexpr int TextPixelHeight = TextRows * 16;

// ---- program ----
// SDL's hints and our own signal handlers, before SDL is first initialised.
void PrepareSdl();
// SIGINT or SIGTERM has arrived.
bool EndRequested();

// ---- clock ----
double Now();  // seconds on a steady clock
// Sleeps until the time, spinning only for the last fraction of a millisecond.
void SleepUntil(double when);
// The start of the first emulated retrace after the time.
double NextRetraceAfter(double when);

// ---- window ----
// Opens the window on first use; no display is an error exit.
void OpenWindow();
bool WindowOpen();
void CloseWindow();
// Handles every waiting event: quit, window changes, keys and mouse.
void PumpEvents();
// Scales an indexed picture through its colours into the window and shows it.
void ShowPicture(const uint8_t* indices, int width, int height, const uint32_t* colours);
// The window's picture area in window coordinates, for mouse motion.
double PointsPerPixelAcross(int sourceWidth);
double PointsPerPixelDown(int sourceHeight);
void ToggleFullscreen();
bool WindowHasFocus();

// ---- display ----
bool InGraphicsMode();
// Presents the current picture unless it is the one presented last (or force).
void PresentIfChanged();
// Presents when a frame period has passed since the last one: polls and delays call it.
void PresentIfDue();
// The window lost its content (resized, exposed): the next present goes through.
void RepaintWindow();

// ---- text screen ----
// Whether the cells are the ones shown last.
bool TextScreenUnchanged();
// Draws the cells with the 8 x 16 font in the 16 text colours into the window.
void ShowTextScreen();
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
