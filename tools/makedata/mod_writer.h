// ProTracker "M.K." modules: 31 instruments, 4 channels, 64-row patterns, periods of the
// three ProTracker octaves.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace makedata {

constexpr int ModChannels = 4;
constexpr int PatternRows = 64;
constexpr int MaxInstruments = 31;
constexpr int NoteCount = 36;  // C-1 .. B-3

// Period of a note, 0 = C-1 .. 35 = B-3 (113..856).
uint16_t NotePeriod(int note);

struct Instrument {
  std::string Name;
  std::vector<int8_t> Data;  // even length
  uint8_t Volume = 64;
  // In bytes; a loop of length 0 means a one-shot sample.
  int LoopStart = 0;
  int LoopLength = 0;
};

struct Cell {
  uint8_t Instrument = 0;  // 1..31, 0 = none
  int Note = -1;           // -1 = none
  uint8_t Effect = 0;
  uint8_t Parameter = 0;
};

using Pattern = std::array<std::array<Cell, ModChannels>, PatternRows>;

struct Module {
  std::string Title;
  std::vector<Instrument> Instruments;
  std::vector<Pattern> Patterns;
  std::vector<uint8_t> Orders;
};

std::vector<uint8_t> EncodeMod(const Module& module);

}  // namespace makedata
