// "kr2.cfg" as shipped: sound on, the five modules and the three pictures of the data set.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace makedata {

constexpr std::string_view PictureFileNames[3] = {"KIVI.PCX", "VESI.PCX", "PUU.PCX"};
constexpr std::string_view SoundOn = "1";

// Nine 256-byte records: a length byte, the text, zeros.
std::vector<uint8_t> EncodeConfiguration();

}  // namespace makedata
