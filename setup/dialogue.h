// The questions setup asks on the console.
#pragma once

#include <string_view>

#include "config/own_files.h"
#include "platform/short_text.h"

// Reads keys until one of the accepted characters comes; other keys are ignored, unechoed.
uint8_t WaitForKey(std::string_view accepted);
// Writes the question and "? ", waits for K or E (either case), echoes it; true for K.
bool AskChange(std::string_view question);
// The header between empty lines, with every matching file of the directory under it.
void ListDirectory(std::string_view header, std::string_view pattern);
// Asks for the label's numbered file until a usable name is typed of a file that can be
// opened and is within the kind's limit, as the game will take it.
ShortText AskFileName(std::string_view label, int number, OwnFileKind kind);
