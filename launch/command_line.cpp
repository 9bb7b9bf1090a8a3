#include "launch/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "launch/online_options.h"
#include "platform/platform.h"

namespace {

// The game and its setup share one folder.
constexpr const char* FolderName = "kivirivi";
constexpr const char* ConfigurationName = "kr2.cfg";
constexpr std::string_view DataEquals = "--data=";
// The option and the variable are one switch: the option only sets the variable.
constexpr const char* NoExitWaitVariable = "KIVIRIVI_NO_EXIT_WAIT";

constexpr const char* NoExitWaitHelp =
    "  --no-exit-wait  close the window at once after a failed start or an error\n"
    "                  (the same as setting KIVIRIVI_NO_EXIT_WAIT=1)\n";

void PrintHelp(const ProgramDescription& program) {
  std::printf(
      "Usage: %s [--data DIR]%s%s\n"
      "%s\n\n"
      "The data folder is the working directory when it holds kr2.cfg, else DIR, else\n"
      "$XDG_DATA_HOME/kivirivi (~/.local/share/kivirivi), which is made from the\n"
      "installed default data on first use and given any default file it lacks later.\n\n"
      "  --data DIR      use DIR as the data folder\n"
      "%s%s"
      "  --help          show this help and exit\n"
      "  --version       show the version and exit\n",
      program_invocation_short_name, program.HasExitScreen ? " [--no-exit-wait]" : "",
      program.PlaysOnline ? " [--host | --join CODE@ADDRESS[:PORT]]" : "", program.Summary,
      program.HasExitScreen ? NoExitWaitHelp : "", program.PlaysOnline ? OnlineOptionsHelp : "");
}

// The folder named by --data, or empty.
std::string ReadOptions(int argc, char** argv, const ProgramDescription& program) {
  std::string data;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      PrintHelp(program);
      EndProgram(0);
    } else if (arg == "--version") {
      std::printf("%s %s\n", program_invocation_short_name, KR_VERSION);
      EndProgram(0);
    } else if (arg == "--no-exit-wait" && program.HasExitScreen) {
      setenv(NoExitWaitVariable, "1", 1);
    } else if (arg == "--data" && i + 1 < argc && argv[i + 1][0] != '\0') {
      data = argv[++i];
    } else if (arg.rfind(DataEquals, 0) == 0 && arg.size() > DataEquals.size()) {
      data = arg.substr(DataEquals.size());
    } else if (arg == "--data" || arg == DataEquals) {
      ErrorExit("option --data needs a folder");
    } else {
      ErrorExit((arg[0] == '-' ? "unknown option: " : "unexpected argument: ") + arg);
    }
  }
  return data;
}

// Why there is no per-user folder: the variables that would name it, and what is wrong with
// each (the XDG rules ignore a relative XDG_DATA_HOME).
std::string NoUserFolderReason() {
  std::string reason;
  for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
    const char* value = std::getenv(name);
    const std::string what =
        value && *value ? " is a relative path (" + std::string(value) + ")" : " is not set";
    reason += (reason.empty() ? "" : " and ") + std::string(name) + what;
  }
  return reason;
}

// Opens the text screen on the way out, for the exit screen to show the reason in. A hook,
// so that the reason is on standard error first, also when no display can be opened.
void OpenExitScreen() { ClearTextScreen(); }

// Ends the program for a data folder it cannot use; the game says so in its window too, as
// a start from the desktop has no terminal to say it in.
[[noreturn]] void FolderExit(const ProgramDescription& program, const std::string& folder,
                             const std::string& what) {
  KeepDataFolder(folder);
  const char* noWait = std::getenv(NoExitWaitVariable);
  if (program.HasExitScreen && !(noWait && *noWait)) AtProgramEnd(OpenExitScreen);
  ErrorExit(what);
}

void EnterFolderOrExit(const ProgramDescription& program, const std::string& folder) {
  if (!EnterFolder(folder)) FolderExit(program, folder, folder + ": " + LastFolderError());
}

void EnterUserFolder(const ProgramDescription& program) {
  const std::string folder = UserDataFolder(FolderName);
  if (folder.empty())
    FolderExit(program, "",
               "no kr2.cfg here, and no per-user data folder: " + NoUserFolderReason());
  const std::string installed = InstalledDataFolder(FolderName, ConfigurationName);
  if (installed.empty()) {
    if (EnterFolder(folder)) return;
    FolderExit(program, folder,
               "no kr2.cfg here, and no default data installed beside the program for " + folder);
  }
  if (!FillDataFolder(installed, folder))
    FolderExit(program, folder, folder + ": " + LastFolderError());
  EnterFolderOrExit(program, folder);
}

}  // namespace

void EnterDataFolder(int argc, char** argv, const ProgramDescription& program) {
  const std::string data = ReadOptions(argc, argv, program);
  const bool here = FolderHoldsFile(".", ConfigurationName);
  if (here) {
    // The DOS way: the folder the player started in.
    if (!program.NamesFolderAlways) return;
  } else if (!data.empty()) {
    EnterFolderOrExit(program, data);
  } else {
    EnterUserFolder(program);
  }
  KeepDataFolder(WorkingFolder());
  std::printf("Data folder: %s\n", Printable(WorkingFolder()).c_str());
  std::fflush(stdout);
}
