// Where the data folder is on a Linux host: the per-user folder, the installed default data
// beside the program, and the copy of the one into the other, in one step or file by file.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/posix/file_error.h"

namespace {

constexpr mode_t FolderMode = 0700;
constexpr mode_t DataFileMode = 0644;
// A copy in progress: ".kivirivi-<pid>.partial" beside the folder it becomes, or inside the
// folder it fills.
constexpr const char* PartialSuffix = ".partial";

std::string dataFolder;

// An open directory, closed with its scope. Everything that makes or removes entries works
// relative to one, so that no name is looked up twice and a long path is no obstacle.
class Directory {
 public:
  explicit Directory(int fd) : fd_(fd) {}
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;
  ~Directory() {
    if (fd_ >= 0) close(fd_);
  }
  bool IsOpen() const { return fd_ >= 0; }
  int Fd() const { return fd_; }

 private:
  int fd_;
};

Directory OpenDirectory(const std::string& path) {
  return Directory(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// Never through a symbolic link.
Directory OpenDirectoryAt(int at, const std::string& name) {
  return Directory(openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Like mkdir -p, with the mode for each folder it creates; made lists them, outermost first.
bool MakeFolders(const std::string& path, std::vector<std::string>& made) {
  struct stat info;
  if (path.empty() || (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))) return true;
  if (!MakeFolders(ParentOf(path), made)) return false;
  if (mkdir(path.c_str(), FolderMode) == 0) {
    made.push_back(path);
    return true;
  }
  if (errno == EEXIST) return true;
  KeepFileError(errno);
  return false;
}

// Takes back the folders MakeFolders made, as far as they are still empty.
void UnmakeFolders(const std::vector<std::string>& made) {
  for (auto it = made.rbegin(); it != made.rend(); ++it) rmdir(it->c_str());
}

// The names in a directory, but "." and "..".
std::vector<std::string> NamesIn(int dirFd) {
  std::vector<std::string> names;
  const int fd = dup(dirFd);
  DIR* listing = fd < 0 ? nullptr : fdopendir(fd);
  if (!listing) {
    if (fd >= 0) close(fd);
    return names;
  }
  // The copy of the descriptor shares its offset: a second listing starts at the end.
  rewinddir(listing);
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(listing);
  return names;
}

// The regular, non-hidden files of the installed data.
std::vector<std::string> FilesOf(const std::string& folder) {
  std::vector<std::string> names;
  const Directory dir = OpenDirectory(folder);
  if (!dir.IsOpen()) return names;
  for (const std::string& name : NamesIn(dir.Fd())) {
    struct stat info;
    if (name[0] != '.' && fstatat(dir.Fd(), name.c_str(), &info, 0) == 0 && S_ISREG(info.st_mode))
      names.push_back(name);
  }
  return names;
}

bool CopyFile(const std::string& from, int toDir, const std::string& name) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  const int out = openat(toDir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                         DataFileMode);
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

std::string PartialName(const std::string& base) {
  return "." + base + "-" + std::to_string(getpid()) + PartialSuffix;
}

// Makes the copy "name" in the directory at: a private folder holding the named files of
// source. The reason of a failure is kept; what was made stays for RemoveCopy.
bool MakeCopy(int at, const std::string& name, const std::string& source,
              const std::vector<std::string>& files) {
  if (mkdirat(at, name.c_str(), FolderMode) != 0) {
    KeepFileError(errno);
    return false;
  }
  const Directory copy = OpenDirectoryAt(at, name);
  if (!copy.IsOpen() || fchmod(copy.Fd(), FolderMode) != 0) {
    KeepFileError(errno);
    return false;
  }
  for (const std::string& file : files) {
    if (!CopyFile(source + "/" + file, copy.Fd(), file)) {
      KeepFileError(errno);
      return false;
    }
  }
  fsync(copy.Fd());
  return true;
}

// Removes the copy "name" in the directory at, and only a copy: a folder of this user's
// (never a symbolic link, nor where one leads), and in it only the files a copy writes.
void RemoveCopy(int at, const std::string& name, const std::vector<std::string>& files) {
  struct stat entry, opened;
  if (fstatat(at, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(entry.st_mode) ||
      entry.st_uid != geteuid())
    return;
  const Directory copy = OpenDirectoryAt(at, name);
  // The folder opened is the one looked at, not one put in its place meanwhile.
  if (!copy.IsOpen() || fstat(copy.Fd(), &opened) != 0 || opened.st_dev != entry.st_dev ||
      opened.st_ino != entry.st_ino)
    return;
  for (const std::string& file : files) {
    struct stat info;
    if (fstatat(copy.Fd(), file.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && info.st_uid == geteuid())
      unlinkat(copy.Fd(), file.c_str(), 0);
  }
  unlinkat(at, name.c_str(), AT_REMOVEDIR);
}

// Copies left by games that were killed: their process is gone. A copy whose process still
// runs is another game filling the folder at this moment, and is left to it.
void RemoveStaleCopies(int at, const std::string& base, const std::vector<std::string>& files) {
  const std::string prefix = "." + base + "-";
  const std::string suffix = PartialSuffix;
  for (const std::string& name : NamesIn(at)) {
    if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const pid_t owner = static_cast<pid_t>(std::atol(name.substr(prefix.size()).c_str()));
    if (owner <= 0 || owner == getpid() || (kill(owner, 0) != 0 && errno == ESRCH))
      RemoveCopy(at, name, files);
  }
}

std::string LinkTarget(const std::string& link) {
  std::string target(PATH_MAX, '\0');
  const ssize_t n = readlink(link.c_str(), target.data(), target.size());
  target.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return target;
}

bool HoldsName(const std::vector<std::string>& names, const std::string& wanted) {
  for (const std::string& name : names)
    if (strcasecmp(name.c_str(), wanted.c_str()) == 0) return true;
  return false;
}

// Gives an existing folder the files of source it lacks (in any letter case). Each is
// written whole in a copy inside the folder, then linked in: it appears complete or not at
// all, and a link never replaces a file the player put there meanwhile.
bool FillFolder(const std::string& source, const std::string& folder) {
  const Directory dir = OpenDirectory(folder);
  if (!dir.IsOpen()) {
    KeepFileError(errno);
    return false;
  }
  const std::vector<std::string> files = FilesOf(source);
  RemoveStaleCopies(dir.Fd(), BaseNameOf(folder), files);
  const std::vector<std::string> present = NamesIn(dir.Fd());
  std::vector<std::string> missing;
  for (const std::string& file : files)
    if (!HoldsName(present, file)) missing.push_back(file);
  if (missing.empty()) return true;
  const std::string partial = PartialName(BaseNameOf(folder));
  bool done = MakeCopy(dir.Fd(), partial, source, missing);
  const Directory copy = OpenDirectoryAt(dir.Fd(), partial);
  for (std::size_t i = 0; done && i < missing.size(); ++i) {
    const char* name = missing[i].c_str();
    if (linkat(copy.Fd(), name, dir.Fd(), name, 0) != 0 && errno != EEXIST) {
      KeepFileError(errno);
      done = false;
    }
  }
  RemoveCopy(dir.Fd(), partial, missing);
  if (done) fsync(dir.Fd());
  return done;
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
  const Directory dir = OpenDirectory(folder);
  return dir.IsOpen() && HoldsName(NamesIn(dir.Fd()), std::string(name));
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
  // A folder the game could not enter later is not made at all.
  if (folder.size() >= PATH_MAX) {
    KeepFileError(ENAMETOOLONG);
    return false;
  }
  std::vector<std::string> made;
  const std::string parent = ParentOf(folder);
  if (!MakeFolders(parent, made)) {
    UnmakeFolders(made);
    return false;
  }
  const Directory at = OpenDirectory(parent);
  if (!at.IsOpen()) {
    KeepFileError(errno);
    UnmakeFolders(made);
    return false;
  }
  const std::string base = BaseNameOf(folder);
  const std::vector<std::string> files = FilesOf(source);
  RemoveStaleCopies(at.Fd(), base, files);
  const std::string partial = PartialName(base);
  // The folder appears whole or not at all. A game that got there first has made the same
  // copy; its folder is kept and this one dropped.
  bool done = MakeCopy(at.Fd(), partial, source, files);
  if (done && renameat(at.Fd(), partial.c_str(), at.Fd(), base.c_str()) != 0 && errno != EEXIST &&
      errno != ENOTEMPTY) {
    KeepFileError(errno);
    done = false;
  }
  // A failed copy leaves nothing behind, not even the folders made for it.
  RemoveCopy(at.Fd(), partial, files);
  if (!done) {
    UnmakeFolders(made);
    return false;
  }
  fsync(at.Fd());
  return true;
}

bool FillDataFolder(const std::string& source, const std::string& folder) {
  struct stat entry, info;
  if (lstat(folder.c_str(), &entry) != 0) {
    if (errno == ENOENT) return CopyFolderInOneStep(source, folder);
    KeepFileError(errno);
    return false;
  }
  if (stat(folder.c_str(), &info) != 0) {
    if (errno == ENOENT && S_ISLNK(entry.st_mode))
      KeepFileReason("a symbolic link to " + LinkTarget(folder) + ", which does not exist");
    else
      KeepFileError(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    KeepFileReason("not a folder");
    return false;
  }
  return FillFolder(source, folder);
}

bool EnterFolder(const std::string& folder) {
  if (chdir(folder.c_str()) == 0) return true;
  KeepFileError(errno);
  return false;
}

std::string LastFolderError() { return LastFileError(); }

void KeepDataFolder(const std::string& folder) { dataFolder = folder; }

std::string KeptDataFolder() { return dataFolder; }

std::string WorkingFolder() {
  std::string path(4096, '\0');
  if (!getcwd(path.data(), path.size())) return ".";
  path.resize(path.find('\0'));
  return path;
}
