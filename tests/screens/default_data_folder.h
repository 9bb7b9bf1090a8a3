// A scratch folder with the default data set, made the working directory for one test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/makedata/data_set.h"

class DefaultDataFolder {
 public:
  void Enter(const std::string& name) {
    previous_ = std::filesystem::current_path();
    work_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(work_);
    std::filesystem::create_directories(work_);
    std::filesystem::current_path(work_);
    ASSERT_TRUE(makedata::WriteDataSet("."));
  }
  void Leave() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(work_);
  }
  // The working directory the test started in.
  const std::filesystem::path& Previous() const { return previous_; }

 private:
  std::filesystem::path previous_, work_;
};
