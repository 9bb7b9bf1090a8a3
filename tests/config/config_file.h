// Building "kr2.cfg" files and their neighbours in a scratch directory that becomes the
// working directory for one test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/scripted/scripted.h"

// The CP437 texts of the nine records, and what fills each record after its text.
struct ConfigTexts {
  std::string Sound = "1";
  std::vector<std::string> Names = {"m1.mod", "m2.mod", "m3.mod", "m4.mod",
                                    "m5.mod", "p1.pcx", "p2.pcx", "p3.pcx"};
  uint8_t Filler = 0xA5;
};

inline std::vector<uint8_t> ConfigBytes(const ConfigTexts& texts) {
  std::vector<uint8_t> bytes;
  std::vector<std::string> all = {texts.Sound};
  all.insert(all.end(), texts.Names.begin(), texts.Names.end());
  for (const std::string& text : all) {
    std::vector<uint8_t> record(256, texts.Filler);
    record[0] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), record.begin() + 1);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

class ScratchDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Unique, as other build trees may run the same test at the same time.
    std::string name = std::string("kr-") + test->test_suite_name() + "-" + test->name() + "-" +
                       std::to_string(std::random_device()());
    std::replace(name.begin(), name.end(), '/', '-');
    dir_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    scripted::Reset();
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }

  static void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  static void Touch(const std::string& name) { WriteFile(name, {'x'}); }

  std::filesystem::path dir_;

 private:
  std::filesystem::path previous_;
};
