// Runs the real setup program in a scratch directory with scripted standard input.
#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/config/config_file.h"

class SetupProgramTest : public ScratchDirectory {
 protected:
  struct Outcome {
    int ExitCode;
    std::string Output;  // standard output, UTF-8
    std::string Errors;  // standard error
  };

  void SetUp() override {
    ScratchDirectory::SetUp();
    io_ = dir_.string() + "-io";
    std::filesystem::remove_all(io_);
    std::filesystem::create_directories(io_);
  }
  void TearDown() override {
    ScratchDirectory::TearDown();
    std::filesystem::remove_all(io_);
  }

  // shellPrefix runs in the same shell just before setup (limits, traps); output is where
  // its standard output goes.
  Outcome RunSetup(const std::string& input, const std::string& shellPrefix = "",
                   std::string output = "") {
    if (output.empty()) output = io_ + "/out";
    WriteFile(io_ + "/in", std::vector<uint8_t>(input.begin(), input.end()));
    // A per-user data folder of the test's own, for the runs without kr2.cfg.
    const std::string command = "cd '" + dir_.string() + "' && { export XDG_DATA_HOME='" +
                                UserShare() + "'; " + shellPrefix + " '" + binary_ + "' < '" + io_ +
                                "/in' > '" + output + "' 2> '" + io_ + "/err'; echo $? > '" + io_ +
                                "/rc'; }";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return {std::stoi(ReadText(io_ + "/rc")), ReadText(io_ + "/out"), ReadText(io_ + "/err")};
  }

  std::string UserShare() const { return io_ + "/share"; }

  static std::vector<uint8_t> ReadBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static std::string ReadText(const std::string& name) {
    const std::vector<uint8_t> bytes = ReadBytes(name);
    return {bytes.begin(), bytes.end()};
  }
  // The entries of the scratch directory, to see that nothing was left or created.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string io_;
  std::string binary_ = SETUP_BINARY;  // the program that RunSetup runs
};

// What setup writes for a record: the text over the record's old bytes.
inline void PutText(std::vector<uint8_t>& file, int record, const std::string& cp437) {
  file[record * 256] = static_cast<uint8_t>(cp437.size());
  std::copy(cp437.begin(), cp437.end(), file.begin() + record * 256 + 1);
}

// The sound record as setup writes it: the choice and zeros.
inline void PutSoundChoice(std::vector<uint8_t>& file, char choice) {
  std::fill(file.begin(), file.begin() + 256, 0);
  PutText(file, 0, std::string(1, choice));
}
