// The game's side of "kr2.cfg": read once at start-up, then every named file looked for.
#include "config/config.h"
#include "platform/platform.h"

namespace {

// A failed start-up check says so to a script, too.
constexpr int CheckFailedExit = 1;

void LookForFile(const ShortText& name) {
  WriteText(Cp437("Etsitään ").View());
  WriteText(name.View());
  WriteText(Cp437("...").View());
  if (!FileCanBeOpened(name)) {
    WriteTextLine(Cp437("Ei löytynyt").View());
    EndProgram(CheckFailedExit);
  }
  WriteTextLine(Cp437("Löytyi").View());
}

}  // namespace

void ReadConfiguration() {
  WriteText(Cp437("Luetaan asetukset...").View());
  const ShortText name(ConfigFileName);
  if (!FileCanBeOpened(name)) {
    WriteTextLine(Cp437("Asetustiedostoa kr2.cfg ei löytynyt").View());
    EndProgram(CheckFailedExit);
  }
  // Bytes after the nine records mean nothing to the game.
  std::vector<uint8_t> bytes;
  if (!ReadFileStart(name, bytes, ConfigFileSize)) FileErrorExit(name);
  TakeConfigRecords(bytes);
  WriteTextLine(Cp437("Tehty").View());
}

void CheckConfiguredFiles() {
  for (int n = 1; n <= PictureCount; ++n) LookForFile(Configuration.PictureNames[n]);
  if (!SoundEnabled()) return;
  for (int n = 1; n <= ModuleCount; ++n) LookForFile(Configuration.ModuleNames[n]);
}
