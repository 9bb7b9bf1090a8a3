#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/posix/file_error.h"

namespace {
std::string lastReason = "no error";
std::string errorLine;
}  // namespace

void KeepFileError(int errorNumber) { lastReason = std::strerror(errorNumber); }

void KeepFileReason(std::string_view reason) { lastReason = reason; }

std::string LastFileError() { return lastReason; }

std::string ErrorLine() { return errorLine; }

void ErrorExit(std::string_view what) {
  // The program's own name, so that setup and the game each sign their line.
  errorLine = Printable(program_invocation_short_name) + ": " + Printable(what);
  const std::string line = errorLine + "\n";
  // Written once, in one call: a closed or full standard error is no reason to end otherwise.
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
  EndProgram(2);
}

void FileErrorExit(const ShortText& name) { ErrorExit(name.Utf8() + ": " + lastReason); }

void FileTooShortExit(const ShortText& name) { ErrorExit(name.Utf8() + ": file too short"); }

void FileTooLargeExit(const ShortText& name) {
  ErrorExit(name.Utf8() + ": " + std::string(TooLarge));
}
