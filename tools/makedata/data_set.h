// The whole default data set: every file the game reads, by name, with its generator.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace makedata {

struct DataFile {
  std::string_view Name;
  std::function<std::vector<uint8_t>()> Generate;
};

std::vector<DataFile> DataSet();

// Writes every file of the set into the folder; false (with a line on stderr) when one
// cannot be written.
bool WriteDataSet(const std::string& folder);

}  // namespace makedata
