// A fresh scripted machine in a fresh working directory, for the shell's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scripted/scripted.h"
#include "tests/game/game_files.h"

class ShellTest : public ::testing::Test {
 protected:
  ShellTest() { scripted::Reset(); }
  WorkingDirectory Directory;
};

// The text screen between its first and second clearing: the start-up report.
inline std::vector<std::string> StartupReport() {
  const auto& t = scripted::Transcript();
  std::vector<std::string> lines;
  int clears = 0;
  for (const std::string& line : t) {
    if (line == "\f") {
      if (++clears == 2) break;
    } else if (clears == 1) {
      lines.push_back(line);
    }
  }
  return lines;
}
