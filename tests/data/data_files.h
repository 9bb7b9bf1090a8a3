// Writes generated files where the game's routines look for them: the working directory.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

inline void WriteTestFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}
