/*
 * Turns a module in memory into the bytes of a ProTracker file. EncodeMod first checks that the
 * module fits, then appends the parts in the fixed order of the format: title, 31 instrument
 * headers, order table, signature, patterns and sample data. Nothing in the file stores offsets,
 * so readers find each part from the sizes before it.
 */
#include "tools/makedata/mod_writer.h"

#include <algorithm>
#include <stdexcept>

namespace makedata {

namespace {

// Halving a period raises the note an octave: C goes 856, 428, 214.
constexpr uint16_t Periods[NoteCount] = {
    856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,  // octave 1
    428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,  // octave 2
    214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,  // octave 3
};
constexpr int TitleSize = 20;
constexpr int InstrumentNameSize = 22;
constexpr int OrderTableSize = 128;
// Written as 127: any other value reads as a restart position to some players, libxmp
// among them, and changes how the file is taken.
constexpr uint8_t RestartByte = 127;

// Longer text is cut and shorter text filled with zeros, so the field keeps its size; text that
// fills it has no closing zero.
void PutText(std::vector<uint8_t>& out, const std::string& text, int size) {
  for (int i = 0; i < size; ++i) out.push_back(i < static_cast<int>(text.size()) ? text[i] : 0);
}

void PutWordBigEndian(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value & 0xFF));
}

void PutInstrumentHeader(std::vector<uint8_t>& out, const Instrument* instrument) {
  if (!instrument) {
    PutText(out, "", InstrumentNameSize);
    PutWordBigEndian(out, 0);
    out.push_back(0);  // finetune
    out.push_back(0);  // volume
    PutWordBigEndian(out, 0);
    PutWordBigEndian(out, 1);
    return;
  }
  PutText(out, instrument->Name, InstrumentNameSize);
  // Lengths and loop points are stored in words, so they must be even: an odd byte would be
  // missing from the header but still be written, shifting the samples after it.
  PutWordBigEndian(out, static_cast<int>(instrument->Data.size() / 2));
  out.push_back(0);
  out.push_back(instrument->Volume);
  // A repeat of one word is the format's way of saying "no loop".
  const bool looped = instrument->LoopLength > 0;
  PutWordBigEndian(out, looped ? instrument->LoopStart / 2 : 0);
  PutWordBigEndian(out, looped ? instrument->LoopLength / 2 : 1);
}

// The instrument number is split over two bytes, around the 12-bit period. Instrument 17 (0x11) on
// note 0, period 856 (0x358), without effect gives 13 58 10 00 in hex.
void PutCell(std::vector<uint8_t>& out, const Cell& cell) {
  const uint16_t period = cell.Note >= 0 ? NotePeriod(cell.Note) : 0;
  out.push_back(static_cast<uint8_t>((cell.Instrument & 0xF0) | (period >> 8)));
  out.push_back(static_cast<uint8_t>(period & 0xFF));
  out.push_back(static_cast<uint8_t>(((cell.Instrument & 0x0F) << 4) | (cell.Effect & 0x0F)));
  out.push_back(cell.Parameter);
}

}  // namespace

uint16_t NotePeriod(int note) {
  if (note < 0 || note >= NoteCount) throw std::out_of_range("note outside the ProTracker octaves");
  return Periods[note];
}

std::vector<uint8_t> EncodeMod(const Module& module) {
  if (module.Instruments.size() > MaxInstruments || module.Orders.empty() ||
      module.Orders.size() > OrderTableSize)
    throw std::invalid_argument("module does not fit the format");
  // Readers take the pattern count from the highest order entry.
  if (*std::max_element(module.Orders.begin(), module.Orders.end()) + 1u != module.Patterns.size())
    throw std::invalid_argument("every pattern must be played and the highest one last");
  std::vector<uint8_t> out;
  PutText(out, module.Title, TitleSize);
  // All 31 headers are written, with empty ones for the unused slots, because the order table sits
  // at a fixed place after them.
  for (int i = 0; i < MaxInstruments; ++i)
    PutInstrumentHeader(
        out, i < static_cast<int>(module.Instruments.size()) ? &module.Instruments[i] : nullptr);
  out.push_back(static_cast<uint8_t>(module.Orders.size()));
  out.push_back(RestartByte);
  // Unused entries stay 0: readers size the pattern count from all 128 of them.
  for (int i = 0; i < OrderTableSize; ++i)
    out.push_back(i < static_cast<int>(module.Orders.size()) ? module.Orders[i] : 0);
  for (char c : std::string("M.K.")) out.push_back(static_cast<uint8_t>(c));
  for (const Pattern& pattern : module.Patterns)
    for (const auto& row : pattern)
      for (const Cell& cell : row) PutCell(out, cell);
  // Sample data must follow the order of the headers, since only the lengths there tell where one
  // sample ends.
  for (const Instrument& instrument : module.Instruments)
    for (int8_t s : instrument.Data) out.push_back(static_cast<uint8_t>(s));
  return out;
}

}  // namespace makedata
