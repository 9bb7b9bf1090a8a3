// The page's settings panel: what setup does, with setup's own reading, checks and writing
// of kr2.cfg, and setup's check of files dropped onto the page. The game's own copy of the
// configuration is kept aside meanwhile, since the panel works while the game runs.
#include <emscripten.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/own_files.h"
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

OwnFileKind KindOf(int kind) { return kind == 'M' ? OwnFileKind::Module : OwnFileKind::Picture; }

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

// The largest file of a kind ('M' a module, 'P' a picture), so that the page refuses a
// larger one before reading it.
extern "C" EMSCRIPTEN_KEEPALIVE int kr_own_file_limit(int kind) {
  return static_cast<int>(OwnFileLimit(KindOf(kind)));
}

// Whether a dropped file is one the game can use under that kind, by setup's and the
// game's own check: the OwnFileVerdict's number, 0 when usable.
extern "C" EMSCRIPTEN_KEEPALIVE int kr_own_file_check(int kind, const char* name,
                                                      const uint8_t* bytes, int size) {
  return static_cast<int>(CheckOwnFile(KindOf(kind), name, bytes, static_cast<std::size_t>(size)));
}
