// The one check of a module or picture file before the programs take it: setup's dialogue
// asks it of a typed name, the page's panel of a file the player adds. It asks what the
// game will need when it reads the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/short_text.h"

enum class OwnFileKind { Module, Picture };

enum class OwnFileVerdict {
  Usable,
  NameUnusable,  // a control character, too long, or not of the kind's pattern
  TooLarge,
  NotPicture,  // not a 320 x 200, 256-colour PCX picture
  NotModule,   // not a module libxmp plays
};

// The largest file of the kind the game reads.
std::size_t OwnFileLimit(OwnFileKind kind);
// The pattern the game and setup list the kind's files by.
const char* OwnFilePattern(OwnFileKind kind);

// A name the programs can take from the console or a listing: no control characters, and
// within a file system's 255-byte name as UTF-8.
bool FileNameUsable(const ShortText& name);
// A file of the player's own, kept in the data folder: a usable name without a folder in
// it, matching the kind's pattern, listed as the game lists the folder.
bool OwnFileNameUsable(OwnFileKind kind, const ShortText& name);

// The contents as the game will read them: within the kind's limit, then a picture that
// LoadPcx shows whole or a module the music player can load.
OwnFileVerdict CheckOwnFileBytes(OwnFileKind kind, const uint8_t* bytes, std::size_t size);
// Name (UTF-8, as a file system or a browser gives it; CP437 characters only) and contents
// of a file to add to the data folder.
OwnFileVerdict CheckOwnFile(OwnFileKind kind, std::string_view utf8Name, const uint8_t* bytes,
                            std::size_t size);
