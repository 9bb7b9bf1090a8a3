#include "tools/makedata/config_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "config/config.h"
#include "platform/scripted/scripted.h"
#include "tests/data/data_files.h"
#include "tools/makedata/data_set.h"

namespace {

TEST(ShippedConfiguration, IsNineRecordsOfLengthTextAndZeros) {
  const std::vector<uint8_t> file = makedata::EncodeConfiguration();
  ASSERT_EQ(file.size(), 2304u);
  const std::string expected[9] = {"1",         "MARSSI.MOD", "POLKKA.MOD",
                                   "RAUHA.MOD", "TAISTO.MOD", "KUUTAMO.MOD",
                                   "KIVI.PCX",  "VESI.PCX",   "PUU.PCX"};
  for (int r = 0; r < 9; ++r) {
    SCOPED_TRACE(r);
    const uint8_t* record = file.data() + 256 * r;
    ASSERT_EQ(record[0], expected[r].size());
    EXPECT_EQ(std::string(record + 1, record + 1 + record[0]), expected[r]);
    EXPECT_TRUE(
        std::all_of(record + 1 + record[0], record + 256, [](uint8_t b) { return b == 0; }));
  }
}

TEST(ShippedConfiguration, GameReadsSoundOnAndNamesOnlyFilesOfTheDataSet) {
  scripted::Reset();
  WriteTestFile("kr2.cfg", makedata::EncodeConfiguration());
  ReadConfiguration();
  EXPECT_TRUE(SoundEnabled());

  auto inDataSet = [](const ShortText& name) {
    const auto& files = makedata::DataSet();
    return std::any_of(files.begin(), files.end(),
                       [&](const makedata::DataFile& f) { return ShortText(f.Name) == name; });
  };
  for (int n = 1; n <= ModuleCount; ++n)
    EXPECT_TRUE(inDataSet(Configuration.ModuleNames[n])) << Configuration.ModuleNames[n].Utf8();
  for (int n = 1; n <= PictureCount; ++n)
    EXPECT_TRUE(inDataSet(Configuration.PictureNames[n])) << Configuration.PictureNames[n].Utf8();
}

}  // namespace
