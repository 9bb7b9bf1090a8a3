// The temporary file of a replacement in progress, for the handlers of the signals that end
// the program.
#pragma once

// Removes the temporary file if one is being written; safe in a signal handler.
void RemovePendingFile();
