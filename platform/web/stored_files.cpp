// The player's own files are read from the browser's store when the game opens them: the
// data folder holds empty stand-ins of them until then (user_files.js), and the game waits
// for the store's answer as it would for a disk.
#include <emscripten.h>

#include <string>

#include "platform/posix/file_fetch.h"

// JavaScript, which clang-format would take for C++:
// clang-format off
EM_ASYNC_JS(void, FetchStoredFile, (const char* path), {
  await krFetchStoredFile(UTF8ToString(path));
});
// clang-format on

// Only the game's own opens wait: the page's calls into the game (the settings panel) run
// while the game sleeps, where nothing can wait, and a stand-in serves them.
void BringFileIn(const std::string& path) {
  if (EM_ASM_INT({ return krStoredFileWanted(UTF8ToString($0)); }, path.c_str()))
    FetchStoredFile(path.c_str());
}
