// Test pictures written with the project's one PCX writer, and a file writer for them.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tools/makedata/pcx_writer.h"

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}
