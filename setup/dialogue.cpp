#include "setup/dialogue.h"

#include <string>

#include "config/own_files.h"
#include "platform/platform.h"

uint8_t WaitForKey(std::string_view accepted) {
  for (;;) {
    const uint8_t key = ReadKeyByte();
    if (accepted.find(static_cast<char>(key)) != std::string_view::npos) return key;
  }
}

bool AskChange(std::string_view question) {
  WriteTextLine(question);
  WriteText("? ");
  const char answer = static_cast<char>(WaitForKey("kKeE"));
  WriteTextLine(std::string_view(&answer, 1));
  return answer == 'k' || answer == 'K';
}

void ListDirectory(std::string_view header, std::string_view pattern) {
  WriteTextLine("");
  WriteTextLine(header);
  for (const ShortText& name : ListFiles(ShortText(pattern))) WriteTextLine(name.View());
  WriteTextLine("");
}

ShortText AskFileName(std::string_view label, int number, OwnFileKind kind) {
  for (;;) {
    WriteText(label);
    WriteText(std::to_string(number));
    WriteText(" : ");
    const ShortText name = ReadConsoleLine();
    // The console gives 0 for what a text cannot hold, which no usable name has.
    if (FileNameUsable(name) && FileCanBeOpened(name, OwnFileLimit(kind))) {
      WriteTextLine("OK");
      return name;
    }
    WriteTextLine(Cp437("Ei löydy").View());
  }
}
