#include <gtest/gtest.h>

#include <vector>

#include "tools/makedata/data_set.h"
#include "tools/makedata/songs.h"

namespace {

constexpr std::size_t InstrumentsAt = 20, InstrumentSize = 30, SongLengthAt = 950, RestartAt = 951,
                      OrdersAt = 952, SignatureAt = 1080, PatternsAt = 1084, PatternSize = 1024;

int Word(const std::vector<uint8_t>& f, std::size_t at) { return f[at] << 8 | f[at + 1]; }

// What libxmp and the trackers take for granted in a ProTracker file.
TEST(ShippedModules, KeepTheProTrackerConventions) {
  for (const makedata::Composition& song : makedata::Compositions()) {
    SCOPED_TRACE(std::string(song.FileName));
    std::vector<uint8_t> file;
    for (const makedata::DataFile& f : makedata::DataSet())
      if (f.Name == song.FileName) file = f.Generate();
    ASSERT_GT(file.size(), PatternsAt);
    EXPECT_EQ(std::string(file.begin() + SignatureAt, file.begin() + SignatureAt + 4), "M.K.");
    EXPECT_EQ(file[RestartAt], 127);
    const int length = file[SongLengthAt];
    int patterns = 0;
    for (int i = 0; i < 128; ++i) {
      if (i >= length) {
        EXPECT_EQ(file[OrdersAt + i], 0) << "order " << i;
      }
      patterns = std::max(patterns, file[OrdersAt + i] + 1);
    }
    std::size_t sampleData = PatternsAt + patterns * PatternSize;
    for (std::size_t cell = PatternsAt; cell < sampleData; cell += 4) {
      const int period = (file[cell] & 0x0F) << 8 | file[cell + 1];
      if (period != 0) {
        EXPECT_GE(period, 113);
        EXPECT_LE(period, 856);
      }
    }
    for (int i = 0; i < 31; ++i) {
      const std::size_t header = InstrumentsAt + i * InstrumentSize;
      const std::size_t bytes = 2 * Word(file, header + 22);
      const int repeatStart = Word(file, header + 26), repeatLength = Word(file, header + 28);
      EXPECT_GE(repeatLength, 1) << "instrument " << i + 1;
      if (bytes == 0) continue;
      if (repeatLength == 1) {
        EXPECT_EQ(file[sampleData], 0) << "one-shot instrument " << i + 1;
        EXPECT_EQ(file[sampleData + 1], 0) << "one-shot instrument " << i + 1;
      } else {
        EXPECT_LE(2u * (repeatStart + repeatLength), bytes) << "loop of instrument " << i + 1;
      }
      sampleData += bytes;
    }
    EXPECT_EQ(sampleData, file.size());
  }
}

}  // namespace
