#include <gtest/gtest.h>
#include <xmp.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "tools/makedata/data_set.h"
#include "tools/makedata/songs.h"

namespace {

std::vector<uint8_t> ShippedFile(std::string_view name) {
  for (const makedata::DataFile& file : makedata::DataSet())
    if (file.Name == name) return file.Generate();
  ADD_FAILURE() << "no " << name << " in the data set";
  return {};
}

struct Rendering {
  double Seconds = 0;
  bool Ended = false;
  int Peak = 0;
  long FullScale = 0;  // samples at the limits: clipped
  double Rms = 0;
};

// Plays the module once through, as the game's player does, with only the given channel
// audible (or all of them for -1).
Rendering Render(const std::vector<uint8_t>& file, int soloChannel, double limitSeconds) {
  Rendering r;
  xmp_context context = xmp_create_context();
  if (xmp_load_module_from_memory(context, file.data(), static_cast<long>(file.size())) != 0) {
    xmp_free_context(context);
    ADD_FAILURE() << "libxmp does not load it";
    return r;
  }
  xmp_start_player(context, 44100, 0);
  if (soloChannel >= 0)
    for (int c = 0; c < 4; ++c) xmp_channel_mute(context, c, c != soloChannel);
  double sum = 0;
  long samples = 0;
  xmp_frame_info info;
  while (r.Seconds < limitSeconds && xmp_play_frame(context) == 0) {
    xmp_get_frame_info(context, &info);
    if (info.loop_count > 0) {
      r.Ended = true;
      break;
    }
    const auto* buffer = static_cast<const int16_t*>(info.buffer);
    const int count = info.buffer_size / 2;
    for (int i = 0; i < count; ++i) {
      const int a = std::abs(buffer[i]);
      r.Peak = std::max(r.Peak, a);
      if (a >= 32767) ++r.FullScale;
      sum += double(buffer[i]) * buffer[i];
    }
    samples += count;
    r.Seconds += count / 2 / 44100.0;
  }
  r.Rms = samples ? std::sqrt(sum / samples) : 0;
  xmp_end_player(context);
  xmp_release_module(context);
  xmp_free_context(context);
  return r;
}

}  // namespace

namespace makedata {
// The module's name, not its bytes, in the listed test name.
void PrintTo(const Composition& c, std::ostream* os) { *os << c.FileName; }
}  // namespace makedata

namespace {

class ShippedModule : public ::testing::TestWithParam<makedata::Composition> {};

TEST_P(ShippedModule, LoadsAsAFourChannelProTrackerModule) {
  const std::vector<uint8_t> file = ShippedFile(GetParam().FileName);
  xmp_context context = xmp_create_context();
  ASSERT_EQ(xmp_load_module_from_memory(context, file.data(), static_cast<long>(file.size())), 0);
  xmp_module_info info;
  xmp_get_module_info(context, &info);
  EXPECT_EQ(info.mod->chn, 4);
  EXPECT_NE(std::string(info.mod->type).find("M.K."), std::string::npos) << info.mod->type;
  EXPECT_EQ(info.mod->len, static_cast<int>(GetParam().Compose().Mod.Orders.size()));
  xmp_release_module(context);
  xmp_free_context(context);
}

TEST_P(ShippedModule, PlaysToItsEndWithinItsLengthWithoutClipping) {
  const double length = makedata::SongSeconds(GetParam().Compose());
  EXPECT_GE(length, 30.0);
  EXPECT_LE(length, 180.0);
  const Rendering all = Render(ShippedFile(GetParam().FileName), -1, length + 5);
  EXPECT_TRUE(all.Ended);
  EXPECT_NEAR(all.Seconds, length, 0.1);
  EXPECT_EQ(all.FullScale, 0);
  EXPECT_LT(all.Peak, 31000);  // some headroom left
  EXPECT_GT(all.Rms, 2000);    // and loud enough to hear over a game
}

TEST_P(ShippedModule, EveryChannelIsHeard) {
  const std::vector<uint8_t> file = ShippedFile(GetParam().FileName);
  const double length = makedata::SongSeconds(GetParam().Compose());
  for (int channel = 0; channel < 4; ++channel) {
    SCOPED_TRACE(channel);
    const Rendering solo = Render(file, channel, length + 5);
    EXPECT_GT(solo.Rms, 300);
    EXPECT_GT(solo.Peak, 3000);
  }
}

INSTANTIATE_TEST_SUITE_P(DataSet, ShippedModule, ::testing::ValuesIn(makedata::Compositions()),
                         [](const auto& info) {
                           std::string name(
                               info.param.FileName.substr(0, info.param.FileName.find('.')));
                           return name;
                         });

}  // namespace
