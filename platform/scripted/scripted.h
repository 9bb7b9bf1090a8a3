// The test PC: the platform of platform.h with virtual time, scripted keys and mouse, a
// transcript of the text screen, and the program's end as an exception the test catches.
// Tests link it instead of the SDL backend and run the game's real routines.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace scripted {

// Thrown by EndProgram: the program ended with this exit code.
struct ProgramEnded {
  int ExitCode;
};
// Thrown when the run goes past the frame limit: the script did not end the program.
struct FrameLimitReached : std::exception {
  const char* what() const noexcept override { return "the frame limit was reached"; }
};

// A fresh machine: text mode, both the plane and the colour table zero, no keys, a mouse
// driver present at (0, 0) with no buttons, virtual time 0, audio available, the frame
// limit at 1,000,000 retraces, the random seed of the clock fixed at 1, no actions.
void Reset();

// Runs an entry point (such as Startup) until the program ends; returns the exit code.
int RunProgram(const std::function<void()>& entry);

// ---- time ----
uint64_t Frame();    // retraces that have begun so far
double VirtualMs();  // virtual milliseconds since Reset
void SetFrameLimit(uint64_t frames);
void SetClockSeed(uint32_t seed);  // what TimeOfDaySeed returns
// Runs the action when the given retrace begins (frame numbers count from 1), or at once
// from the first time advance when that frame has already begun.
void At(uint64_t frame, std::function<void()> action);
// Runs the hook at every retrace with the frame number.
void OnEveryFrame(std::function<void(uint64_t frame)> hook);

// ---- keyboard ----
// One keystroke each: a character (its CP437 code) or an extended key (0 + scan code).
// Dropped when 15 keystrokes are already waiting, as by the BIOS.
void PressKey(uint8_t character);
void PressExtended(uint8_t scanCode);
void TypeText(std::string_view cp437Text);  // one keystroke a character
int KeysWaiting();                          // keystrokes in the buffer

// ---- mouse ----
void SetMouse(int x, int y);
void SetButtons(uint16_t buttons);  // bit 0 left, bit 1 right
void SetMouseDriverPresent(bool present);
struct MouseDriverSettings {
  uint16_t RatioH, RatioV;
  uint16_t Threshold, Vertical;
  int ResetCalls;
  int SoftwareResetCalls;
};
MouseDriverSettings MouseSettings();

// ---- text screen ----
// Every line written since Reset, in UTF-8; an unfinished line is the last entry.
// ClearTextScreen does not remove lines here: it adds a "\f" entry, so the whole run reads.
const std::vector<std::string>& Transcript();
std::vector<std::string> ScreenLines();  // lines since the last clear
uint8_t TextAttribute();

// ---- display ----
uint8_t DisplayMode();
uint64_t Presents();  // frames presented (changed frames only)
// The visible plane through the colour table, as an 8-bit RGB PNG (320 x 200).
bool SavePng(const std::string& path);

// ---- audio ----
void SetAudioAvailable(bool available);
// Stereo frames pulled from the audio callback so far (rendered synchronously per retrace).
uint64_t AudioFramesRendered();
// The last samples pulled (for checking that music is audible).
const std::vector<int16_t>& LastAudioBlock();

}  // namespace scripted
