// The configuration file "kr2.cfg": nine records of 256 bytes (sound choice, five module
// names, three picture names), shared by the game and setup.
#pragma once

#include <cstdint>

#include "platform/short_text.h"

constexpr int ConfigRecordSize = 256;
constexpr int ConfigRecordCount = 9;
constexpr int ConfigFileSize = ConfigRecordSize * ConfigRecordCount;  // 2304

struct ConfigurationRecord {
  ShortText SoundChoice;
  ShortText ModuleNames[6];   // 1..5
  ShortText PictureNames[4];  // 1..3
};
extern ConfigurationRecord Configuration;

void ReadConfiguration();
void CheckConfiguredFiles();
bool SoundEnabled();
void WriteConfiguration();
