// The reason of the last failed file operation, kept for FileErrorExit.
#pragma once

#include <string>

// Keeps strerror(errorNumber) as the reason.
void KeepFileError(int errorNumber);
std::string LastFileError();
