// Arbitrary bytes as a picture file, in memory: a load may end in an error exit, never
// outside a buffer. The mutator knows the layout (header, runs, colour table), because a
// flat one seldom keeps a file long enough or makes the runs that reach the plane's end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "graphics/pcx.h"
#include "platform/scripted/scripted.h"

namespace {

constexpr std::size_t HeaderSize = 128;
constexpr std::size_t TrailerSize = 769;  // marker and colour table
constexpr std::size_t SmallestFile = HeaderSize + TrailerSize;
// Xmin, Ymin, Xmax, Ymax and BytesPerLine.
constexpr std::size_t WordFields[] = {4, 6, 8, 10, 66};
constexpr uint16_t BorderValues[] = {0,   1,   2,   63,  64,     199,    200,
                                     201, 319, 320, 321, 0x7FFF, 0x8000, 0xFFFF};
constexpr uint8_t PaletteMarker = 12;

void PutWord(uint8_t* data, std::size_t at, uint16_t value) {
  data[at] = static_cast<uint8_t>(value);
  data[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Inserts count run pairs (flag and length byte, value) at a place in the run data.
std::size_t InsertRuns(uint8_t* data, std::size_t size, std::size_t maxSize, std::mt19937& random,
                       std::size_t count) {
  count = std::min(count, (maxSize - size) / 2);
  const std::size_t body = size - HeaderSize - TrailerSize;
  const std::size_t at = HeaderSize + random() % (body + 1);
  std::memmove(data + at + 2 * count, data + at, size - at);
  const uint8_t length = static_cast<uint8_t>(random() % 4 == 0 ? random() % 64 : 63);
  const uint8_t value = static_cast<uint8_t>(random() % 3 == 0 ? 0 : random());
  for (std::size_t i = 0; i < count; ++i) {
    data[at + 2 * i] = static_cast<uint8_t>(0xC0 | length);
    data[at + 2 * i + 1] = value;
  }
  return size + 2 * count;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  std::mt19937 random(seed);
  if (maxSize < SmallestFile || random() % 4 == 0) return LLVMFuzzerMutate(data, size, maxSize);
  if (size < SmallestFile) {
    std::memset(data + size, 0, SmallestFile - size);
    size = SmallestFile;
  }
  switch (random() % 5) {
    case 0: {  // a size or position field at a border value
      const uint16_t value = random() % 4 == 0 ? static_cast<uint16_t>(random())
                                               : BorderValues[random() % std::size(BorderValues)];
      PutWord(data, WordFields[random() % std::size(WordFields)], value);
      return size;
    }
    case 1: return InsertRuns(data, size, maxSize, random, 1 + random() % 4);
    case 2:  // enough long runs to come near the end of the plane, or past it
      return InsertRuns(data, size, maxSize, random, 900 + random() % 200);
    case 3:
      data[size - TrailerSize] = data[size - TrailerSize] == PaletteMarker ? 0 : PaletteMarker;
      return size;
    default: {  // the run data alone, header and colour table kept
      std::vector<uint8_t> trailer(data + size - TrailerSize, data + size);
      const std::size_t body = size - SmallestFile;
      const std::size_t newBody = LLVMFuzzerMutate(data + HeaderSize, body, maxSize - SmallestFile);
      std::memcpy(data + HeaderSize + newBody, trailer.data(), TrailerSize);
      return HeaderSize + newBody + TrailerSize;
    }
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<uint8_t> file(data, data + size);
  static std::vector<uint8_t> backPlane(PlaneSize);
  static const bool started = [] {
    scripted::Reset();
    InitGraphics();
    BackScreen = backPlane.data();
    return true;
  }();
  (void)started;
  RunAllowingExits([&] { DrawPcx(file, Cp437("fuzz.pcx"), false, BackScreen); });
  RunAllowingExits([&] { DrawPcx(file, Cp437("fuzz.pcx"), true, BackScreen); });
  return 0;
}
