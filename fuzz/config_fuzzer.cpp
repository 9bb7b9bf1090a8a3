// Arbitrary bytes as "kr2.cfg": the game's reading and checking, and setup's reading and
// writing back. Ends are allowed only as documented; setup's rewrite keeps the file's tail.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "config/config.h"
#include "fuzz/fuzz_support.h"
#include "platform/scripted/scripted.h"

namespace {

std::vector<uint8_t> ReadBack() {
  std::ifstream in("kr2.cfg", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  EnterScratchDirectory();
  WriteScratchFile("kr2.cfg", data, size);
  scripted::Reset();
  RunAllowingExits([] {
    ReadConfiguration();
    CheckConfiguredFiles();
  });

  scripted::Reset();
  bool written = false;
  RunAllowingExits([&] {
    ReadConfigurationFile();
    WriteConfiguration();
    written = true;
  });
  const std::vector<uint8_t> after = ReadBack();
  if (!written) {
    // A file setup refused stays as it was.
    if (after.size() != size || (size > 0 && std::memcmp(after.data(), data, size) != 0)) std::abort();
    return 0;
  }
  if (after.size() != size) std::abort();
  if (size > ConfigFileSize &&
      std::memcmp(after.data() + ConfigFileSize, data + ConfigFileSize, size - ConfigFileSize) != 0)
    std::abort();
  return 0;
}
