// Small generated game files for the shell's tests, written into a fresh working directory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

using Bytes = std::vector<uint8_t>;

// A 320 x 200 PCX picture of pixel(x, y), with a colour table in which every entry has
// its own colour: entry i is (i % 64, 63 - i % 64, (i / 4) % 64) shifted to 8 bits.
Bytes PcxFile(const std::function<uint8_t(int x, int y)>& pixel);
DacColour PcxTableEntry(int index);

// A 4-channel "M.K." module: `orders` order entries of one pattern at speed 1 and tempo
// 125, so that each order lasts exactly 64 ticks of 882 stereo frames at 44100 Hz; the
// note's period tells modules apart by ear.
Bytes ModFile(int orders, uint16_t period = 428);
constexpr uint64_t ModFramesPerOrder = 64 * 882;

// "kr2.cfg": the nine records, then padded or cut to `size` bytes.
Bytes ConfigFile(const std::string& sound, const std::vector<std::string>& modules,
                 const std::vector<std::string>& pictures, std::size_t size = 2304);

void WriteFile(const std::string& name, const Bytes& bytes);

// The names of the standard set below.
extern const std::vector<std::string> ModuleFiles;   // 5
extern const std::vector<std::string> PictureFiles;  // 3
// Colour that fills picture n (1..3) of the standard set.
uint8_t PictureFill(int n);

// A fresh temporary directory, made the working directory for the life of the object.
class WorkingDirectory {
 public:
  WorkingDirectory();
  ~WorkingDirectory();
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  // Everything the game reads: kr2.cfg with the given sound choice, mouse.crs,
  // valikko.dat, tausta.dat, three pictures filled with PictureFill(n), and five modules,
  // module n with n order entries.
  void WriteStandardSet(const std::string& sound = "1");

 private:
  std::string previous_;
  std::string path_;
};
