// Files that a backend keeps outside the folder until they are read.
#pragma once

#include <string>

// Brings the file at the path into the folder before its content or size is read, where
// the backend keeps such files elsewhere (the browser's store) and only their names in the
// folder; elsewhere it does nothing.
void BringFileIn(const std::string& path);
