// Setup's side of "kr2.cfg": the whole file read at the start, replaced at the end.
#include "config/config.h"
#include "platform/platform.h"

void ReadConfigurationFile() {
  const ShortText name(ConfigFileName);
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(name, bytes, ConfigFileLimit)) FileErrorExit(name);
  TakeConfigurationFile(bytes);
}

void TakeConfigurationFile(const std::vector<uint8_t>& fileBytes) {
  TakeConfigRecords(fileBytes);
  ConfigFileTail.assign(fileBytes.begin() + ConfigFileSize, fileBytes.end());
}

std::vector<uint8_t> ConfigurationFileBytes() {
  // The sound record is written fresh; a name record keeps its old bytes after the text.
  uint8_t soundRecord[ConfigRecordSize] = {};
  StoreRecordText(soundRecord, Configuration.Sound);
  for (int n = 1; n <= ModuleCount; ++n)
    StoreRecordText(ConfigRecords[FirstModuleRecord + n - 1], Configuration.ModuleNames[n]);
  for (int n = 1; n <= PictureCount; ++n)
    StoreRecordText(ConfigRecords[FirstPictureRecord + n - 1], Configuration.PictureNames[n]);

  std::vector<uint8_t> bytes(soundRecord, soundRecord + ConfigRecordSize);
  for (int r = FirstModuleRecord; r < ConfigRecordCount; ++r)
    bytes.insert(bytes.end(), ConfigRecords[r], ConfigRecords[r] + ConfigRecordSize);
  bytes.insert(bytes.end(), ConfigFileTail.begin(), ConfigFileTail.end());
  return bytes;
}

void WriteConfiguration() {
  const ShortText name(ConfigFileName);
  if (!ReplaceFile(name, ConfigurationFileBytes())) FileErrorExit(name);
}
