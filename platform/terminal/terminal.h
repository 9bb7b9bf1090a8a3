// The terminal's modes, shared by the keyboard and the program's end of this backend.
#pragma once

namespace terminal {

// Single keys: non-canonical, no echo. Kept until a line is read or the program ends.
void UseKeyMode();
// The terminal's own line editing and echo, as it was when the program started.
void UseLineMode();
// Puts the terminal back as it was found; safe in a signal handler.
void RestoreTerminal();

}  // namespace terminal
