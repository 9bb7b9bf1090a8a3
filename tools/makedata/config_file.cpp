#include "tools/makedata/config_file.h"

#include "config/config.h"
#include "tools/makedata/songs.h"

namespace makedata {

namespace {

void PutRecord(std::vector<uint8_t>& file, int record, std::string_view text) {
  const std::size_t at = static_cast<std::size_t>(record) * ConfigRecordSize;
  file[at] = static_cast<uint8_t>(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) file[at + 1 + i] = static_cast<uint8_t>(text[i]);
}

}  // namespace

std::vector<uint8_t> EncodeConfiguration() {
  std::vector<uint8_t> file(ConfigFileSize, 0);
  int record = 0;
  PutRecord(file, record++, SoundOn);
  for (const Composition& song : Compositions()) PutRecord(file, record++, song.FileName);
  for (std::string_view name : PictureFileNames) PutRecord(file, record++, name);
  return file;
}

}  // namespace makedata
