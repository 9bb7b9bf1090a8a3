// Arbitrary bytes as "kr2.cfg", in memory: read as the game and setup read it, edited as
// setup edits it (every name given another record's text), written back. Ends are allowed
// only as documented; the rewrite keeps the file's size and tail and reads back as the
// edited settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "config/config.h"
#include "fuzz/fuzz_support.h"

namespace {

bool SameSettings(const ConfigurationRecord& a, const ConfigurationRecord& b) {
  if (!(a.Sound == b.Sound)) return false;
  for (int n = 1; n <= ModuleCount; ++n)
    if (!(a.ModuleNames[n] == b.ModuleNames[n])) return false;
  for (int n = 1; n <= PictureCount; ++n)
    if (!(a.PictureNames[n] == b.PictureNames[n])) return false;
  return true;
}

// Names of other lengths over the old bytes of each record.
void RotateNames(ConfigurationRecord& c) {
  const ShortText first = c.ModuleNames[1];
  for (int n = 1; n < ModuleCount; ++n) c.ModuleNames[n] = c.ModuleNames[n + 1];
  c.ModuleNames[ModuleCount] = c.PictureNames[1];
  for (int n = 1; n < PictureCount; ++n) c.PictureNames[n] = c.PictureNames[n + 1];
  c.PictureNames[PictureCount] = first;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::vector<uint8_t> file(data, data + size);
  std::vector<uint8_t> written;
  bool taken = false;
  RunAllowingExits([&] {
    TakeConfigurationFile(file);
    taken = true;
  });
  if (!taken) return 0;
  (void)SoundEnabled();
  RotateNames(Configuration);
  const ConfigurationRecord edited = Configuration;
  written = ConfigurationFileBytes();
  if (written.size() != size) std::abort();
  if (std::memcmp(written.data() + ConfigFileSize, data + ConfigFileSize, size - ConfigFileSize) !=
      0)
    std::abort();
  TakeConfigurationFile(written);
  if (!SameSettings(Configuration, edited)) std::abort();
  return 0;
}
