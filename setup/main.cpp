// setup: asks for the sound choice and, if wanted, the module and picture names, and
// writes them into "kr2.cfg".
#include "config/config.h"
#include "launch/command_line.h"
#include "platform/platform.h"
#include "setup/dialogue.h"

namespace {

void AskSound() {
  WriteTextLine("1. Soundblaster");
  WriteTextLine(Cp437("2. Ei ääniä").View());
  WriteText("? ");
  const char choice = static_cast<char>(WaitForKey("12"));
  WriteTextLine(std::string_view(&choice, 1));
  if (choice == '1') {
    WriteTextLine("Soundblaster valittu");
  } else {
    WriteTextLine(Cp437("Ei ääniä - valittu").View());
  }
  // The sound record of the file is not kept: the choice is asked every time.
  Configuration.Sound = ShortText(std::string_view(&choice, 1));
}

void AskModules() {
  WriteTextLine("");
  if (!AskChange("Haluatko muuttaa soitettavien moduleiden listaa? (K/E)")) return;
  ListDirectory(Cp437("Hakemistossa sijaitsevat nämä modulet : ").View(), "*.MOD");
  for (int n = 1; n <= ModuleCount; ++n)
    Configuration.ModuleNames[n] = AskFileName("Module ", n, OwnFileKind::Module);
}

void AskPictures() {
  WriteTextLine("");
  if (!AskChange("Haluatko muuttaa taustakuvien listaa? (K/E)")) return;
  ListDirectory(Cp437("Hakemistossa sijaitsevat nämä PCX-kuvat : ").View(), "*.PCX");
  for (int n = 1; n <= PictureCount; ++n)
    Configuration.PictureNames[n] = AskFileName("Kuva ", n, OwnFileKind::Picture);
}

}  // namespace

int main(int argc, char** argv) {
  PrepareStandardStreams();
  EnterDataFolder(argc, argv,
                  {"Chooses the sound, the music and the background pictures of Kivirivi.", false,
                   false, false});
  ReadConfigurationFile();
  WriteTextLine("Kivirivipeli 2.0 Setup");
  WriteTextLine("");
  AskSound();
  if (SoundEnabled()) AskModules();
  AskPictures();
  WriteConfiguration();
  EndProgram(0);
}
