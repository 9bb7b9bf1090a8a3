// Arbitrary bytes as a music module through the real libxmp, in memory: loaded, played for
// a few rows and freed, never a crash. libxmp refuses a ProTracker module whose size does
// not fit its header, so a flat mutation seldom gets past the loader into the player; the
// mutator here edits such a module by its fields and keeps the size fitting.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <random>

#include "fuzz/fuzz_support.h"
#include "music/music.h"
#include "platform/platform.h"
#include "platform/scripted/scripted.h"

namespace {

// The ProTracker layout: title, 31 sample headers, song length, restart, 128 orders, tag,
// then the patterns (64 rows of 4 bytes a channel) and the sample data.
constexpr std::size_t SampleHeaders = 20;
constexpr std::size_t SampleHeaderSize = 30;
constexpr int SampleCount = 31;
constexpr std::size_t SongLength = 950;
constexpr std::size_t Orders = 952;
constexpr int OrderCount = 128;
constexpr std::size_t Tag = 1080;
constexpr std::size_t HeaderSize = 1084;
constexpr int RowsPerPattern = 64;

struct Layout {
  const char* Tag;
  int Channels;
};
constexpr Layout Layouts[] = {{"M.K.", 4}, {"M!K!", 4}, {"FLT4", 4}, {"4CHN", 4}, {"6CHN", 6},
                              {"8CHN", 8}, {"FLT8", 8}, {"CD81", 8}, {"2CHN", 2}, {"16CH", 16}};
// The periods of ProTracker's three octaves, and some off the table.
constexpr uint16_t Periods[] = {0, 1, 113, 120, 214, 428, 453, 508, 856, 907, 1712, 4095};

int ChannelsOf(const uint8_t* data) {
  for (const Layout& layout : Layouts)
    if (std::memcmp(data + Tag, layout.Tag, 4) == 0) return layout.Channels;
  return 0;
}

uint16_t BigWord(const uint8_t* at) { return static_cast<uint16_t>(at[0] << 8 | at[1]); }
void PutBigWord(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value >> 8);
  at[1] = static_cast<uint8_t>(value);
}

int PatternCount(const uint8_t* data) {
  int highest = 0;
  for (int i = 0; i < OrderCount; ++i) highest = std::max<int>(highest, data[Orders + i] & 0x7F);
  return highest + 1;
}

std::size_t FittingSize(const uint8_t* data) {
  std::size_t size = HeaderSize + static_cast<std::size_t>(PatternCount(data)) * RowsPerPattern *
                                      ChannelsOf(data) * 4;
  for (int s = 0; s < SampleCount; ++s)
    size += 2u * BigWord(data + SampleHeaders + s * SampleHeaderSize + 22);
  return size;
}

// One field of the module at a value its player treats specially.
void MutateField(uint8_t* data, std::size_t size, std::mt19937& random) {
  switch (random() % 6) {
    case 0: {  // a note: period, sample, effect and its parameter
      const std::size_t cells = (size - HeaderSize) / 4;
      if (cells == 0) return;
      const std::size_t patternCells =
          std::size_t{RowsPerPattern} * ChannelsOf(data) * PatternCount(data);
      uint8_t* cell = data + HeaderSize + 4 * (random() % std::min(cells, patternCells));
      const uint16_t period = Periods[random() % std::size(Periods)];
      const uint8_t sample = static_cast<uint8_t>(random() % 33);
      const uint8_t effect = static_cast<uint8_t>(random() % 16);
      cell[0] = static_cast<uint8_t>((sample & 0xF0) | (period >> 8 & 0x0F));
      cell[1] = static_cast<uint8_t>(period);
      cell[2] = static_cast<uint8_t>((sample & 0x0F) << 4 | effect);
      cell[3] = static_cast<uint8_t>(random() % 2 ? random() : (random() % 16) * 0x11);
      return;
    }
    case 1: {  // a sample's length, loop start or loop length, in words
      uint8_t* header = data + SampleHeaders + (random() % SampleCount) * SampleHeaderSize;
      constexpr uint16_t Lengths[] = {0, 1, 2, 3, 64, 255, 0x7FFF, 0xFFFF};
      const uint16_t value = random() % 2 ? Lengths[random() % std::size(Lengths)]
                                          : static_cast<uint16_t>(random() % 1024);
      constexpr std::size_t Fields[] = {22, 26, 28};
      PutBigWord(header + Fields[random() % std::size(Fields)], value);
      return;
    }
    case 2: {  // finetune or volume
      uint8_t* header = data + SampleHeaders + (random() % SampleCount) * SampleHeaderSize;
      header[24 + random() % 2] =
          static_cast<uint8_t>(random() % 3 == 0 ? random() : random() % 66);
      return;
    }
    case 3:  // the song's length or restart
      data[SongLength + random() % 2] =
          static_cast<uint8_t>(random() % 4 == 0 ? random() : random() % 130);
      return;
    case 4:  // an order: usually one of the patterns there are, or the next
      data[Orders + random() % OrderCount] =
          static_cast<uint8_t>(random() % 8 == 0 ? random() : random() % (PatternCount(data) + 1));
      return;
    default: std::memcpy(data + Tag, Layouts[random() % std::size(Layouts)].Tag, 4); return;
  }
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  std::mt19937 random(seed);
  if (size < HeaderSize || ChannelsOf(data) == 0 || random() % 4 == 0)
    return LLVMFuzzerMutate(data, size, maxSize);
  for (int n = 1 + random() % 3; n > 0; --n) MutateField(data, size, random);
  // Mostly the size the header asks for (sample data cut or padded), sometimes not.
  if (random() % 8 == 0) return size;
  const std::size_t fitting = std::min(FittingSize(data), maxSize);
  for (std::size_t i = size; i < fitting; ++i) data[i] = static_cast<uint8_t>(random());
  return fitting;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  scripted::Reset();
  RunAllowingExits([&] {
    DetectSoundBlaster();
    InitMusicPlayer();
    LoadModuleFromMemory(data, size, CurrentModule);
    PlayModule(CurrentModule);
    // About a dozen rows at the usual speed.
    for (int frame = 0; frame < 16; ++frame) WaitRetrace();
    (void)ModuleEnded(CurrentModule);
    StopModule();
    FreeModule(CurrentModule);
  });
  return 0;
}
