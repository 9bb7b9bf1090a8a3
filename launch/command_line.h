// The programs' command line, and the choice of the data folder they then work in.
#pragma once

struct ProgramDescription {
  const char* Summary;     // the --help line under the usage
  bool NamesFolderAlways;  // false: only a folder other than the working directory is named
  bool HasExitScreen;      // takes --no-exit-wait
  bool PlaysOnline;        // takes --host and --join (read by TakeOnlineOptions)
};

// Reads --data DIR, --help, --version (and --no-exit-wait where the program has an exit
// screen), chooses the data folder and makes it the working
// directory: the working directory when it holds kr2.cfg, else DIR, else the per-user
// folder, filled from the installed default data on first use. Ends the program on
// --help, --version (code 0) and on an unknown option or a folder it cannot use (code 2).
void EnterDataFolder(int argc, char** argv, const ProgramDescription& program);
