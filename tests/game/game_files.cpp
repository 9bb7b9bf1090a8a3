/*
 * Builds the shell tests' game data byte by byte and writes it to disk. The builders for pictures,
 * modules and the configuration return plain bytes, and WriteFile puts them under a relative name
 * in the current directory, which WorkingDirectory makes a fresh temporary one for as long as it
 * lives. The two name lists serve both kr2.cfg and the files themselves, so the configured names
 * match what is on disk.
 */
#include "tests/game/game_files.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include "tools/makedata/pcx_writer.h"

namespace fs = std::filesystem;

const std::vector<std::string> ModuleFiles = {"eka.mod", "toka.mod", "kolmas.mod", "neljas.mod",
                                              "viides.mod"};
const std::vector<std::string> PictureFiles = {"ranta.pcx", "metsa.pcx", "kaupunki.pcx"};

uint8_t PictureFill(int n) { return static_cast<uint8_t>(40 + n); }

// Components are 6-bit DAC values. Red and green repeat every 64 entries and blue tells the
// repeats apart: entry 1 is (1, 62, 0), entry 65 is (1, 62, 16).
DacColour PcxTableEntry(int i) {
  return {static_cast<uint8_t>(i % 64), static_cast<uint8_t>(63 - i % 64),
          static_cast<uint8_t>((i / 4) % 64)};
}

Bytes PcxFile(const std::function<uint8_t(int x, int y)>& pixel) {
  std::vector<uint8_t> pixels(PlaneSize);
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      pixels[static_cast<size_t>(y * ScreenWidth + x)] = pixel(x, y);
  PcxPicture pcx;
  pcx.Ymax = ScreenHeight - 1;
  pcx.Encoded = EncodePcxRows(pixels.data(), ScreenWidth, ScreenHeight);
  for (int i = 0; i < 256; ++i) {
    const DacColour c = PcxTableEntry(i);
    // The file holds 8-bit components, so 63 becomes 252.
    pcx.ColourTable[static_cast<size_t>(3 * i)] = static_cast<uint8_t>(c.Red << 2);
    pcx.ColourTable[static_cast<size_t>(3 * i + 1)] = static_cast<uint8_t>(c.Green << 2);
    pcx.ColourTable[static_cast<size_t>(3 * i + 2)] = static_cast<uint8_t>(c.Blue << 2);
  }
  return PcxBytes(pcx);
}

Bytes ModFile(int orders, uint16_t period) {
  constexpr std::size_t HeaderSize = 1084, PatternSize = 1024, SampleBytes = 64;
  Bytes m(HeaderSize + PatternSize + SampleBytes, 0);
  std::memcpy(&m[0], "test module", 11);
  uint8_t* sample = &m[20];
  // Numbers are big-endian; the high byte before this one stays 0.
  sample[23] = SampleBytes / 2;  // length in words
  sample[25] = 64;               // volume
  sample[29] = SampleBytes / 2;  // loops whole, so the note holds to the end
  // The order table from 952 on stays zero, so each order plays pattern 0, the only one.
  m[950] = static_cast<uint8_t>(orders);
  m[951] = 127;
  std::memcpy(&m[1080], "M.K.", 4);
  // Row 0, channel 1: sample 1 at the period, and effect F01 (speed 1).
  uint8_t* cell = &m[HeaderSize];
  // The period must fit in 12 bits, as the upper half of this byte belongs to the sample number:
  // 428 is 0x1AC and gives 0x01, 0xAC.
  cell[0] = static_cast<uint8_t>(period >> 8);
  cell[1] = static_cast<uint8_t>(period & 0xFF);
  cell[2] = 0x1F;
  cell[3] = 0x01;
  // As signed bytes these are 100 and -100: a square wave of 16 samples, four of them to the loop.
  for (std::size_t i = 0; i < SampleBytes; ++i)
    m[HeaderSize + PatternSize + i] = (i & 8) ? 100 : 156;
  return m;
}

Bytes ConfigFile(const std::string& sound, const std::vector<std::string>& modules,
                 const std::vector<std::string>& pictures, std::size_t size) {
  Bytes file;
  auto record = [&file](const std::string& text) {
    // A length byte, then at most 255 characters, then zeros.
    Bytes r(256, 0);
    r[0] = static_cast<uint8_t>(text.size());
    std::memcpy(&r[1], text.data(), text.size());
    file.insert(file.end(), r.begin(), r.end());
  };
  record(sound);
  for (const auto& m : modules) record(m);
  for (const auto& p : pictures) record(p);
  // The default of 2304 bytes is exactly nine records of 256.
  file.resize(size, 0xA5);
  return file;
}

void WriteFile(const std::string& name, const Bytes& bytes) {
  std::ofstream out(name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream failed, so this covers both steps.
  if (!out) throw std::runtime_error("cannot write " + name);
}

WorkingDirectory::WorkingDirectory() : previous_(fs::current_path().string()) {
  std::random_device random;
  path_ = (fs::temp_directory_path() / ("kr-game-" + std::to_string(random()))).string();
  fs::create_directories(path_);
  fs::current_path(path_);
}

WorkingDirectory::~WorkingDirectory() {
  // Step out first, since some systems refuse to remove the current directory; the error code
  // keeps a failed removal from throwing here.
  fs::current_path(previous_);
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

void WorkingDirectory::WriteStandardSet(const std::string& sound) {
  WriteFile("kr2.cfg", ConfigFile(sound, ModuleFiles, PictureFiles));
  Bytes pointer(160, 255);
  for (int i = 0; i < 10; ++i) pointer[i * 16 + i] = 31;  // a diagonal stroke
  WriteFile("mouse.crs", pointer);
  WriteFile("valikko.dat",
            PcxFile([](int x, int y) { return static_cast<uint8_t>((x / 8 + y / 8) % 5 + 1); }));
  // The frame of play: transparent over the grid and the message bar.
  WriteFile("tausta.dat", PcxFile([](int x, int y) {
              return static_cast<uint8_t>(x >= 61 && x <= 259 && y >= 29 && y <= 187 ? 0 : 20);
            }));
  for (int n = 1; n <= 3; ++n)
    WriteFile(PictureFiles[n - 1], PcxFile([n](int, int) { return PictureFill(n); }));
  for (int n = 1; n <= 5; ++n)
    WriteFile(ModuleFiles[n - 1], ModFile(n, static_cast<uint16_t>(428 - 20 * n)));
}
