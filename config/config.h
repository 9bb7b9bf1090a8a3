// The configuration file "kr2.cfg": nine records of 256 bytes (sound choice, five module
// names, three picture names), shared by the game and setup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/short_text.h"

constexpr int ConfigRecordSize = 256;
constexpr int ConfigRecordCount = 9;
constexpr int ConfigFileSize = ConfigRecordSize * ConfigRecordCount;  // 2304

constexpr auto ConfigFileName = Cp437("kr2.cfg");

// The largest files the programs take, far above any real one: a picture's encoded data
// fits 64 KiB, a 4-channel module a few hundred; setup keeps what follows the records.
constexpr std::size_t PictureFileLimit = std::size_t{1} << 20;
constexpr std::size_t ModuleFileLimit = std::size_t{16} << 20;
constexpr std::size_t ConfigFileLimit = std::size_t{16} << 20;

constexpr int ModuleCount = 5;
constexpr int PictureCount = 3;
// Where the texts sit in the file: record 0 the sound choice, then the modules, then the
// pictures.
constexpr int SoundRecord = 0;
constexpr int FirstModuleRecord = 1;
constexpr int FirstPictureRecord = FirstModuleRecord + ModuleCount;

struct ConfigurationRecord {
  ShortText Sound;
  ShortText ModuleNames[ModuleCount + 1];    // 1..5
  ShortText PictureNames[PictureCount + 1];  // 1..3
};
extern ConfigurationRecord Configuration;
// The nine records as read from the file, whole, so that setup writes back the bytes it
// did not change.
extern uint8_t ConfigRecords[ConfigRecordCount][ConfigRecordSize];
// Whatever followed the nine records in the file (setup keeps it).
extern std::vector<uint8_t> ConfigFileTail;

// Game side: with their console lines and stops.
void ReadConfiguration();
void CheckConfiguredFiles();
bool SoundEnabled();

// Setup side: reads the whole file without a word on the console (an error exit when it
// is missing or shorter than nine records), and replaces it with the edited records.
void ReadConfigurationFile();
void WriteConfiguration();
// Their in-memory halves: the whole file's bytes taken, and the bytes to write back.
void TakeConfigurationFile(const std::vector<uint8_t>& fileBytes);
std::vector<uint8_t> ConfigurationFileBytes();

// Fills ConfigRecords and Configuration from the first 2304 bytes of the file; a file
// shorter than that is an error exit.
void TakeConfigRecords(const std::vector<uint8_t>& fileBytes);
// The text of a record: its length byte and as many characters.
ShortText RecordText(const uint8_t (&record)[ConfigRecordSize]);
// Puts a text over the start of a record; the bytes after it stay as they were.
void StoreRecordText(uint8_t (&record)[ConfigRecordSize], const ShortText& text);
