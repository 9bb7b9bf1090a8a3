// Where the data folder is on a Linux host: the per-user folder, the installed default data
// beside the program, and the one-step copy of the one into the other.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/file_error.h"

namespace {

constexpr mode_t FolderMode = 0700;
constexpr mode_t DataFileMode = 0644;
// A copy in progress: ".kivirivi-<pid>.partial" beside the folder it becomes.
constexpr const char* PartialSuffix = ".partial";

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Like mkdir -p, with the mode for each folder it creates.
bool MakeFolders(const std::string& path) {
  if (path.empty() || IsDirectory(path)) return true;
  if (!MakeFolders(ParentOf(path))) return false;
  if (mkdir(path.c_str(), FolderMode) == 0 || errno == EEXIST) return true;
  KeepFileError(errno);
  return false;
}

void SyncFolder(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The regular, non-hidden files of a folder.
std::vector<std::string> FilesOf(const std::string& folder) {
  std::vector<std::string> names;
  DIR* listing = opendir(folder.c_str());
  if (!listing) return names;
  while (const dirent* entry = readdir(listing)) {
    if (entry->d_name[0] == '.') continue;
    struct stat info;
    const std::string path = folder + "/" + entry->d_name;
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) names.emplace_back(entry->d_name);
  }
  closedir(listing);
  return names;
}

bool CopyFile(const std::string& from, const std::string& to) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, DataFileMode);
  bool done = out >= 0;
  char buffer[65536];
  while (done) {
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      done = n == 0;
      break;
    }
    for (ssize_t written = 0; done && written < n;) {
      const ssize_t w = write(out, buffer + written, static_cast<std::size_t>(n - written));
      if (w < 0 && errno == EINTR) continue;
      done = w > 0;
      written += w;
    }
  }
  // The mode is set outright: the umask must not hide the data from the player's tools.
  done = done && fchmod(out, DataFileMode) == 0 && fsync(out) == 0;
  const int error = errno;
  close(in);
  if (out >= 0 && close(out) != 0) done = false;
  errno = error;
  return done;
}

void RemoveFolder(const std::string& path) {
  for (const std::string& name : FilesOf(path)) unlink((path + "/" + name).c_str());
  rmdir(path.c_str());
}

// Copies left by games that were killed: their process is gone. A copy whose process still
// runs is another game filling the folder at this moment, and is left to it.
void RemoveStaleCopies(const std::string& parent, const std::string& base) {
  DIR* listing = opendir(parent.c_str());
  if (!listing) return;
  const std::string prefix = "." + base + "-";
  const std::string suffix = PartialSuffix;
  std::vector<std::string> stale;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const pid_t owner = static_cast<pid_t>(std::atol(name.substr(prefix.size()).c_str()));
    if (owner <= 0 || owner == getpid() || (kill(owner, 0) != 0 && errno == ESRCH))
      stale.push_back(parent + "/" + name);
  }
  closedir(listing);
  for (const std::string& path : stale) RemoveFolder(path);
}

std::string ProgramFolder() {
  std::string path(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0) return "";
  path.resize(static_cast<std::size_t>(n));
  return ParentOf(path);
}

}  // namespace

bool FolderHoldsFile(const std::string& folder, std::string_view name) {
  DIR* listing = opendir(folder.c_str());
  if (!listing) return false;
  bool found = false;
  const std::string wanted(name);
  while (const dirent* entry = readdir(listing))
    if (strcasecmp(entry->d_name, wanted.c_str()) == 0) found = true;
  closedir(listing);
  return found;
}

std::string UserDataFolder(std::string_view program) {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/" + std::string(program);
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/share/" + std::string(program);
  return "";
}

std::string InstalledDataFolder(std::string_view program, std::string_view marker) {
  const std::string folder = ProgramFolder();
  if (folder.empty()) return "";
  // Installed under a prefix, then the build tree (the game at the top, setup one below).
  const std::string candidates[] = {folder + "/../share/games/" + std::string(program),
                                    folder + "/data", folder + "/../data"};
  for (const std::string& candidate : candidates)
    if (FolderHoldsFile(candidate, marker)) return candidate;
  return "";
}

bool CopyFolderInOneStep(const std::string& source, const std::string& folder) {
  const std::string parent = ParentOf(folder);
  if (!MakeFolders(parent)) return false;
  RemoveStaleCopies(parent, BaseNameOf(folder));
  const std::string partial =
      parent + "/." + BaseNameOf(folder) + "-" + std::to_string(getpid()) + PartialSuffix;
  if (mkdir(partial.c_str(), FolderMode) != 0 || chmod(partial.c_str(), FolderMode) != 0) {
    KeepFileError(errno);
    return false;
  }
  for (const std::string& name : FilesOf(source)) {
    if (!CopyFile(source + "/" + name, partial + "/" + name)) {
      KeepFileError(errno);
      RemoveFolder(partial);
      return false;
    }
  }
  SyncFolder(partial);
  // The folder appears whole or not at all. A game that got there first has made the same
  // copy; its folder is kept and this one dropped.
  if (rename(partial.c_str(), folder.c_str()) != 0) {
    const int error = errno;
    RemoveFolder(partial);
    if (error != EEXIST && error != ENOTEMPTY) {
      KeepFileError(error);
      return false;
    }
  }
  SyncFolder(parent);
  return true;
}

bool EnterFolder(const std::string& folder) {
  if (chdir(folder.c_str()) == 0) return true;
  KeepFileError(errno);
  return false;
}

void FolderErrorExit(const std::string& folder) { ErrorExit(folder + ": " + LastFileError()); }

std::string WorkingFolder() {
  std::string path(4096, '\0');
  if (!getcwd(path.data(), path.size())) return ".";
  path.resize(path.find('\0'));
  return path;
}
