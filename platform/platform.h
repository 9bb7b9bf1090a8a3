// What the game may ask of the machine, in the game's own terms. This is the only
// place where the PC (VGA, BIOS keyboard and text console, INT 33h mouse, Sound Blaster,
// DOS files and clock) is stood in for. Backends:
//   platform/posix     files, time, random, process end: shared by every program
//   platform/sdl       the real PC in an SDL2 window (kivirivi)
//   platform/web       the same PC in a web page: canvas, Asyncify, audio worklet
//   platform/scripted  the test PC: virtual time, scripted input, transcript
//   platform/terminal  text console and keyboard on a terminal (setup)
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/short_text.h"

// ---- display (VGA) ----------------------------------------------------------
constexpr int ScreenWidth = 320;
constexpr int ScreenHeight = 200;
constexpr int PlaneSize = ScreenWidth * ScreenHeight;
constexpr uint8_t GraphicsMode = 0x13;  // 320 x 200, 256 colours
constexpr uint8_t TextMode = 0x03;      // 80 x 25 colour text

struct DacColour {
  uint8_t Red, Green, Blue;  // 0..63 each
};

void SetVideoMode(uint8_t mode);
// The adapter's own 64000-byte plane, valid for the whole run.
uint8_t* VisiblePlane();
void SetDacColour(uint8_t index, DacColour colour);
DacColour GetDacColour(uint8_t index);
// Loads all 256 entries at once (768 bytes, red, green, blue, values 0..63).
void LoadDacBlock(const uint8_t* rgb768);
// Returns at the start of the next emulated vertical retrace (70.086 Hz).
void WaitRetrace();
// The adapter's CP437 character fonts: 256 glyphs, one byte per row, bit 7 leftmost.
const uint8_t* Font8x8Table();   // 8 bytes a glyph
const uint8_t* Font8x16Table();  // 16 bytes a glyph

// ---- text screen (BIOS console, 80 x 25) -------------------------------------
void ClearTextScreen();
void SetTextAttribute(uint8_t colour);
// CP437 text at the cursor; WriteTextLine ends the line.
void WriteText(std::string_view cp437Text);
void WriteTextLine(std::string_view cp437Text);

// ---- keyboard (BIOS) ------------------------------------------------------------
// The BIOS byte stream: a character key gives its CP437 code, an extended key 0 and then
// its scan code. At most 15 keystrokes wait; further ones are dropped.
bool KeyWaiting();
uint8_t ReadKeyByte();  // waits for a key
// A whole line with the console's own editing (setup); the end of input is an error exit.
// A character CP437 has not got, or a line longer than a text holds, gives a 0 byte in the
// text, which no file name can hold.
ShortText ReadConsoleLine();

// ---- mouse (INT 33h driver) ----------------------------------------------------------
struct MouseStatus {
  uint16_t X, Y;
  uint16_t Buttons;  // bit 0 left, bit 1 right
};
uint16_t MouseDriverReset();                          // function 0: status, 0 when no driver
uint16_t MouseDriverSoftwareReset();                  // function 21h: 0xFFFF when present
MouseStatus MouseDriverStatus();                      // function 3
void MouseDriverSetPosition(uint16_t x, uint16_t y);  // function 4
void MouseDriverSetRatio(uint16_t horizontal, uint16_t vertical);       // function 0Fh
void MouseDriverSetSensitivity(uint16_t threshold, uint16_t vertical);  // function 1Ah

// ---- files (DOS) ------------------------------------------------------------------
// Names are CP437 and relative to the working directory. When the exact name does not
// exist, the one entry whose name matches it regardless of letter case is used. Only
// regular files are files here: a directory, FIFO, socket or device is never opened as one,
// and opening never waits.
// Whether the file can be opened for reading and holds at most maxBytes.
bool FileCanBeOpened(const ShortText& name, std::size_t maxBytes = SIZE_MAX);
// Reads the whole file; false (with the reason kept for FileErrorExit) when it cannot be
// opened or read. A file of more than maxBytes is an error exit ("file too large").
bool ReadWholeFile(const ShortText& name, std::vector<uint8_t>& bytes, std::size_t maxBytes);
// Reads the first count bytes, or fewer when the file is shorter; the rest is never read.
bool ReadFileStart(const ShortText& name, std::vector<uint8_t>& bytes, std::size_t count);
// Replaces the file with new content so that it is either the old or the new one, never a
// mix: a temporary file in the same directory, flushed, the old owner, group and mode kept,
// renamed over the old one. A symbolic link's target is the file replaced. A file with
// several names (hard links), or one whose owner this user cannot give to a new file, is
// written in place instead and flushed. A file this user may not write is refused.
bool ReplaceFile(const ShortText& name, const std::vector<uint8_t>& bytes);
// Regular, non-hidden files of the working directory matching a DOS pattern such as
// "*.MOD" regardless of case, sorted by name.
std::vector<ShortText> ListFiles(const ShortText& pattern);

// ---- time and random numbers ---------------------------------------------------------
void DelayMs(unsigned milliseconds);
uint32_t TimeOfDaySeed();
void SeedRandom(uint32_t seed);
int RandomBelow(int n);  // uniform 0..n-1

// ---- work beside the game --------------------------------------------------------------
// Runs `work` beside the game's passes: on a thread of its own on the real PC; the scripted
// machine, whose time is virtual, does it at once, so that a run replays pass for pass. One
// piece of work at a time: a new one first waits for the last to end. `work` touches nothing
// of the game's own.
void StartBackgroundWork(std::function<void()> work);
// Whether the work last started has ended; what it wrote may then be read.
bool BackgroundWorkDone();

// ---- sound (Sound Blaster) -------------------------------------------------------------
constexpr int AudioRate = 44100;
// Fills frames stereo 16-bit frames (2 * frames samples); runs on the audio thread.
using AudioPull = void (*)(int16_t* samples, int frames, void* user);
// Opens the audio output; false when there is no device (the game then runs silent).
bool OpenAudio(AudioPull pull, void* user);
void CloseAudio();
// Held by every call of the game into the music player.
void LockAudio();
void UnlockAudio();
// A one-line description of the output, for the start-up report.
std::string AudioOutputName();

// ---- the data folder (host) ------------------------------------------------------------
// Host paths here are UTF-8. Whether the folder holds the file, in any letter case.
bool FolderHoldsFile(const std::string& folder, std::string_view name);
// $XDG_DATA_HOME/PROGRAM, else ~/.local/share/PROGRAM; empty without either variable.
std::string UserDataFolder(std::string_view program);
// The default data installed with the program (the folder holding marker), found from the
// program's own folder, so that any install prefix works; empty when there is none.
std::string InstalledDataFolder(std::string_view program, std::string_view marker);
// Makes folder (mode 0700, its parents too) as a copy of source's files (0644) so that it
// appears complete or not at all, also when another copy races it or the program is killed.
bool CopyFolderInOneStep(const std::string& source, const std::string& folder);
// Makes folder a data folder with every file of source: the copy above when it is missing,
// else the files it lacks (in any letter case) added, each whole or not at all, never over a
// file the player put there. A symbolic link that leads nowhere is refused with its reason.
bool FillDataFolder(const std::string& source, const std::string& folder);
// Makes folder the working directory.
bool EnterFolder(const std::string& folder);
// The working directory's full path.
std::string WorkingFolder();
// The reason the last of these calls failed.
std::string LastFolderError();
// The data folder chosen or tried last, which the exit screen names; empty before.
void KeepDataFolder(const std::string& folder);
std::string KeptDataFolder();

// ---- process (DOS) ---------------------------------------------------------------------
// First thing in main, before anything opens a file: descriptors 0, 1 and 2 open (on
// /dev/null where they are closed), and a closed pipe a write error instead of SIGPIPE.
void PrepareStandardStreams();
// Text for a terminal, a pipe or standard error: control bytes (0-31, 127) and bytes that
// are not valid UTF-8 escaped visibly ("\n", "\x1b"), so that a name cannot move the cursor,
// retitle the terminal or split a line.
std::string Printable(std::string_view utf8);
// Ends the program with the exit code (music stopped, display closed).
[[noreturn]] void EndProgram(int exitCode);
// Error exit: one line on standard error saying what failed, then exit code 2.
[[noreturn]] void ErrorExit(std::string_view what);
// Error exit naming a file and the system's reason of the last failed file operation.
[[noreturn]] void FileErrorExit(const ShortText& name);
// Error exit naming a file whose content ends before what the caller needs.
[[noreturn]] void FileTooShortExit(const ShortText& name);
// Error exit naming a file larger than any of its kind the program takes.
[[noreturn]] void FileTooLargeExit(const ShortText& name);
// Called by EndProgram before the process ends (the music player registers its stop).
void AtProgramEnd(void (*hook)());
