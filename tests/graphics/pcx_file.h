// A small PCX writer for building test pictures: the 128-byte header, the encoded rows,
// the marker and the 768-byte colour table.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

struct PcxPicture {
  uint16_t Ymin = 0, Ymax = 0, BytesPerLine = 320;
  std::vector<uint8_t> Encoded;
  uint8_t Marker = 12;
  std::vector<uint8_t> ColourTable = std::vector<uint8_t>(768, 0);
};

// Run-length encodes rows of width bytes: runs of up to 63, and any byte of 192 or more as a
// run of one, since its top bits would read as a run count.
inline std::vector<uint8_t> EncodePcxRows(const uint8_t* pixels, int width, int rows) {
  std::vector<uint8_t> out;
  for (int y = 0; y < rows; ++y) {
    const uint8_t* row = pixels + y * width;
    for (int x = 0; x < width;) {
      int n = 1;
      while (x + n < width && n < 63 && row[x + n] == row[x]) ++n;
      if (n > 1 || row[x] >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | n));
      out.push_back(row[x]);
      x += n;
    }
  }
  return out;
}

inline std::vector<uint8_t> PcxBytes(const PcxPicture& picture) {
  std::vector<uint8_t> bytes(128, 0);
  auto word = [&](int at, uint16_t value) {
    bytes[at] = value & 0xFF;
    bytes[at + 1] = value >> 8;
  };
  bytes[0] = 10;  // manufacturer
  bytes[1] = 5;   // version
  bytes[2] = 1;   // run-length encoding
  bytes[3] = 8;   // bits per pixel
  word(6, picture.Ymin);
  word(8, static_cast<uint16_t>(picture.BytesPerLine - 1));
  word(10, picture.Ymax);
  bytes[65] = 1;  // planes
  word(66, picture.BytesPerLine);
  bytes.insert(bytes.end(), picture.Encoded.begin(), picture.Encoded.end());
  bytes.push_back(picture.Marker);
  bytes.insert(bytes.end(), picture.ColourTable.begin(), picture.ColourTable.end());
  return bytes;
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
