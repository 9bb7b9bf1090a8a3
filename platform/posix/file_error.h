// The reason of the last failed file operation, kept for FileErrorExit.
#pragma once

#include <string>
#include <string_view>

// The reasons of refusals that have no system error number.
constexpr std::string_view NotRegular = "not a regular file";
constexpr std::string_view TooLarge = "file too large";
constexpr std::string_view ForeignLink = "a symbolic link by another user to a file not theirs";

// Keeps strerror(errorNumber) as the reason.
void KeepFileError(int errorNumber);
void KeepFileReason(std::string_view reason);
std::string LastFileError();
