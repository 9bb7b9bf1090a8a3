/*
 * Keeps the configuration both as raw 256-byte records and as parsed texts. TakeConfigRecords
 * fills the two together, while StoreRecordText changes only the record it is given, not
 * Configuration.
 */
#include <cstring>

#include "config/config.h"
#include "platform/platform.h"

ConfigurationRecord Configuration;
uint8_t ConfigRecords[ConfigRecordCount][ConfigRecordSize];
std::vector<uint8_t> ConfigFileTail;

ShortText RecordText(const uint8_t (&record)[ConfigRecordSize]) {
  // A length byte of up to 255 always fits the 255 bytes after it.
  return ShortText(std::string_view(reinterpret_cast<const char*>(record + 1), record[0]));
}

void StoreRecordText(uint8_t (&record)[ConfigRecordSize], const ShortText& text) {
  record[0] = static_cast<uint8_t>(text.Length());
  std::memcpy(record + 1, text.View().data(), text.Length());
}

void TakeConfigRecords(const std::vector<uint8_t>& fileBytes) {
  if (fileBytes.size() < ConfigFileSize) FileTooShortExit(ShortText(ConfigFileName));
  std::memcpy(ConfigRecords, fileBytes.data(), ConfigFileSize);
  Configuration.Sound = RecordText(ConfigRecords[SoundRecord]);
  // Names count from 1, so module 1 is in record 1 and picture 1 in record 6; entry 0 stays
  // unused.
  for (int n = 1; n <= ModuleCount; ++n)
    Configuration.ModuleNames[n] = RecordText(ConfigRecords[FirstModuleRecord + n - 1]);
  for (int n = 1; n <= PictureCount; ++n)
    Configuration.PictureNames[n] = RecordText(ConfigRecords[FirstPictureRecord + n - 1]);
}

// Any text other than exactly "1", an empty one included, means no sound.
bool SoundEnabled() { return Configuration.Sound == ShortText(Cp437("1")); }
