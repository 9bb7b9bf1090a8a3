// The page's settings panel: what setup does, with setup's own reading, checks and writing
// of kr2.cfg, and the checks of files dropped onto the page. The game's own copy of the
// configuration is kept aside meanwhile, since the panel works while the game runs.
#include <emscripten.h>
#include <xmp.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/config.h"
#include "platform/platform.h"

namespace {

constexpr const char* SoundOn = "1";
constexpr const char* SoundOff = "2";

class GameConfigurationKept {
 public:
  GameConfigurationKept() : record_(Configuration), tail_(ConfigFileTail) {
    std::copy(&ConfigRecords[0][0], &ConfigRecords[0][0] + sizeof ConfigRecords, &records_[0][0]);
  }
  ~GameConfigurationKept() {
    Configuration = record_;
    ConfigFileTail = tail_;
    std::copy(&records_[0][0], &records_[0][0] + sizeof records_, &ConfigRecords[0][0]);
  }

 private:
  ConfigurationRecord record_;
  uint8_t records_[ConfigRecordCount][ConfigRecordSize];
  std::vector<uint8_t> tail_;
};

std::string answer;  // what the last call gives the page, valid until the next

void AddLine(const ShortText& text) { answer += text.Utf8() + "\n"; }

// The page's UTF-8 lines as CP437 names; false when one has a character CP437 lacks.
bool SplitNames(const std::string& utf8, std::vector<ShortText>& names) {
  std::size_t start = 0;
  while (start <= utf8.size()) {
    std::size_t end = utf8.find('\n', start);
    if (end == std::string::npos) end = utf8.size();
    std::string bytes;
    if (!cp437::FromUtf8(utf8.substr(start, end - start), bytes) ||
        bytes.size() > ShortText::MaxLength)
      return false;
    names.emplace_back(bytes);
    start = end + 1;
  }
  return true;
}

// As the game's PCX reader needs it: the header, 8 bits in one plane, the colour table.
bool IsPicture(const uint8_t* bytes, int size) {
  constexpr int HeaderSize = 128, TrailerSize = 769;
  constexpr uint8_t Manufacturer = 10, PaletteMarker = 12;
  return size >= HeaderSize + TrailerSize && bytes[0] == Manufacturer && bytes[3] == 8 &&
         bytes[65] == 1 && bytes[size - TrailerSize] == PaletteMarker;
}

bool IsModule(const uint8_t* bytes, int size) {
  const xmp_context context = xmp_create_context();
  const bool loaded = xmp_load_module_from_memory(context, bytes, size) == 0;
  if (loaded) xmp_release_module(context);
  xmp_free_context(context);
  return loaded;
}

}  // namespace

// Lines: music on (1) or off (2), the five modules, the three pictures, then "*.MOD" files
// and "*.PCX" files of the data folder after a line "--" each.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kr_settings_read() {
  const GameConfigurationKept kept;
  ReadConfigurationFile();
  answer = SoundEnabled() ? SoundOn : SoundOff;
  answer += "\n";
  for (int n = 1; n <= ModuleCount; ++n) AddLine(Configuration.ModuleNames[n]);
  for (int n = 1; n <= PictureCount; ++n) AddLine(Configuration.PictureNames[n]);
  for (const char* pattern : {"*.MOD", "*.PCX"}) {
    answer += "--\n";
    for (const ShortText& name : ListFiles(ShortText(pattern))) AddLine(name);
  }
  return answer.c_str();
}

// The same nine lines back: each name checked as setup checks it (a file of that name can
// be opened; with music off the modules are not asked). Returns "" when kr2.cfg was
// written, or the name that was refused.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kr_settings_write(const char* lines) {
  const GameConfigurationKept kept;
  ReadConfigurationFile();
  std::vector<ShortText> names;
  if (!SplitNames(lines, names) || names.size() != 1 + ModuleCount + PictureCount)
    return answer = "?", answer.c_str();
  Configuration.Sound = names[0] == ShortText(SoundOn) ? ShortText(SoundOn) : ShortText(SoundOff);
  const bool music = SoundEnabled();
  for (int n = 1; n <= ModuleCount + PictureCount; ++n) {
    const bool asked = music || n > ModuleCount;
    if (asked && !FileCanBeOpened(names[n])) return answer = names[n].Utf8(), answer.c_str();
    if (!asked) continue;
    if (n <= ModuleCount)
      Configuration.ModuleNames[n] = names[n];
    else
      Configuration.PictureNames[n - ModuleCount] = names[n];
  }
  WriteConfiguration();
  return answer = "", answer.c_str();
}

// Whether dropped bytes are what the game can use under that kind: 'M' a module libxmp
// plays, 'P' a 256-colour PCX picture.
extern "C" EMSCRIPTEN_KEEPALIVE int kr_file_usable(int kind, const uint8_t* bytes, int size) {
  return kind == 'M' ? IsModule(bytes, size) : kind == 'P' && IsPicture(bytes, size);
}
