#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/posix/file_error.h"

namespace {
std::string lastReason = "no error";
}

void KeepFileError(int errorNumber) { lastReason = std::strerror(errorNumber); }

void KeepFileReason(std::string_view reason) { lastReason = reason; }

std::string LastFileError() { return lastReason; }

void ErrorExit(std::string_view what) {
  // The program's own name, so that setup and the game each sign their line.
  std::fprintf(stderr, "%s: %.*s\n", program_invocation_short_name, static_cast<int>(what.size()),
               what.data());
  std::fflush(stderr);
  EndProgram(2);
}

void FileErrorExit(const ShortText& name) { ErrorExit(name.Utf8() + ": " + lastReason); }

void FileTooShortExit(const ShortText& name) { ErrorExit(name.Utf8() + ": file too short"); }

void FileTooLargeExit(const ShortText& name) { ErrorExit(name.Utf8() + ": " + std::string(TooLarge)); }
