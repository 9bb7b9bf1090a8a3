// What the parts of the browser backend tell each other.
#pragma once

#include <cstdint>

#include "platform/retrace_schedule.h"

namespace web {

// ---- clock ----
double Now();  // seconds since the page's time origin
// Gives the browser its turn (events, audio requests) until the time.
void SleepUntil(double when);
// The wait for the next retrace: while the picture stays still and nothing arrives, one
// sleep covers several retraces, which the next calls then return at once.
void SleepToRetrace();
// The picture shown has changed: retraces are waited for one by one again.
void PictureChanged();
// Input or a message for the game arrived: ends a sleep over several retraces.
void Arrived();
// How many waits the game has made so far (retraces, delays, whether or not a short delay
// handed the browser its turn).
uint32_t GameWaits();

// ---- display ----
bool InGraphicsMode();
// Presents the current picture unless it is the one presented last.
void PresentIfChanged();
// Presents when a frame period has passed since the last one: polls and delays call it.
void PresentIfDue();
// Shows an indexed picture through its colours (XRGB) on the canvas.
void ShowPicture(const uint8_t* indices, int width, int height, const uint32_t* colours);

// ---- text screen ----
bool TextScreenUnchanged();
void ShowTextScreen();
void ResetTextScreen();

// ---- keyboard and mouse ----
// A loop that only polls would never let the browser deliver an event: an empty poll that
// follows another with no turn of the browser between them waits for the next retrace.
void YieldIfPollingAgain();
void MouseFrameEnded();

}  // namespace web
