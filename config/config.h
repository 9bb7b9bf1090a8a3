// The configuration file "kr2.cfg": nine records of 256 bytes (sound choice, five module
// names, three picture names), shared by the game and setup.
#pragma once

#include <cstdint>

#include "platform/short_text.h"

constexpr int ConfigRecordSize = 256;
constexpr int ConfigRecordCount = 9;
constexpr int ConfigFileSize = ConfigRecordSize * ConfigRecordCount;  // 2304

struct ConfigurationRecord {
  ShortText Sound;
  ShortText ModuleNames[6];   // 1..5
  ShortText PictureNames[4];  // 1..3
};
extern ConfigurationRecord Configuration;
// The nine records as read from the file, whole, so that setup writes back the bytes it
// did not change.
extern uint8_t ConfigRecords[ConfigRecordCount][ConfigRecordSize];

void ReadConfiguration();
void CheckConfiguredFiles();
bool SoundEnabled();
void WriteConfiguration();
