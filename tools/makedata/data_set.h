// The whole default data set: every file the game reads, by name, with its generator.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace makedata {

struct DataFile {
  std::string_view Name;
  std::vector<uint8_t> (*Generate)();
};

const std::vector<DataFile>& DataSet();

}  // namespace makedata
