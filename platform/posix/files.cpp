// DOS files on the host: names through the case-insensitive fallback, bounded reads of
// regular files, safe replacement and pattern listing of the working directory.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/posix/file_error.h"
#include "platform/posix/file_fetch.h"
#include "platform/posix/file_names.h"
#include "platform/posix/pending_file.h"

namespace {

constexpr mode_t NewFileMode = 0666;  // narrowed by the umask, as open() would

// The system would cut such a name short at the NUL and so open another file.
bool HasNul(const std::string& path) { return path.find('\0') != std::string::npos; }

// Opens a regular file, refusing directories, FIFOs, sockets and devices, which are no DOS
// files. O_NONBLOCK keeps a FIFO from waiting for a writer before it can be refused.
int OpenRegular(const std::string& path, int access, struct stat& info) {
  if (HasNul(path)) {
    KeepFileError(ENOENT);
    return -1;
  }
  const int fd = open(path.c_str(), access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    KeepFileError(errno);
    return -1;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fstat(fd, &info) != 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    KeepFileError(errno);
  } else if (S_ISDIR(info.st_mode)) {
    KeepFileError(EISDIR);
  } else if (!S_ISREG(info.st_mode)) {
    KeepFileReason(NotRegular);
  } else {
    return fd;
  }
  close(fd);
  return -1;
}

// Opens a file whose content or size is wanted: one kept elsewhere is brought in first. Its
// name alone is in the folder until then, which is enough to find or list it.
int OpenToRead(const std::string& path, struct stat& info) {
  if (!HasNul(path)) BringFileIn(path);
  return OpenRegular(path, O_RDONLY, info);
}

bool Exceeds(const struct stat& info, std::size_t maxBytes) {
  return static_cast<uintmax_t>(info.st_size) > maxBytes;
}

// Reads until the end of the file or until limit bytes are in.
bool ReadUpTo(int fd, std::vector<uint8_t>& bytes, std::size_t limit) {
  bytes.clear();
  uint8_t chunk[65536];
  while (bytes.size() < limit) {
    const std::size_t want = std::min(sizeof chunk, limit - bytes.size());
    const ssize_t n = read(fd, chunk, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      KeepFileError(errno);
      return false;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return true;
}

bool WriteFromStart(int fd, const std::vector<uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void SyncDirectory(const std::string& dir) {
  const int fd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the file itself is already in place; this only hastens the disk
  fsync(fd);
  close(fd);
}

// The temporary file being written, named here for RemovePendingFile.
char pendingPath[PATH_MAX];
volatile sig_atomic_t pathPending = 0;

// Holds the signals that end the program, so that none comes between the making of the
// temporary file and its naming in pendingPath.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, s);
    sigprocmask(SIG_BLOCK, &ending, &previous_);
  }
  ~EndingSignalsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

int MakePendingFile(const std::string& dir) {
  const std::string pattern = dir + ".kr-replace-XXXXXX";
  if (pattern.size() >= sizeof pendingPath) {
    errno = ENAMETOOLONG;
    KeepFileError(errno);
    return -1;
  }
  EndingSignalsHeld held;
  std::memcpy(pendingPath, pattern.c_str(), pattern.size() + 1);
  const int fd = mkostemp(pendingPath, O_CLOEXEC);
  if (fd < 0) {
    KeepFileError(errno);
    return -1;
  }
  pathPending = 1;
  return fd;
}

enum class Replaced { Done, Failed, WriteInPlace };

// A new file with the old one's owner, group and mode, renamed over it. When the owner
// cannot be given to the new file (only root may give a file away), or the folder takes no
// new file, the old one must be written in place instead.
Replaced ReplaceByRename(const std::string& target, const std::vector<uint8_t>& bytes,
                         const struct stat* old) {
  const std::string dir = DirectoryOf(target);
  const int fd = MakePendingFile(dir);
  if (fd < 0) return old && errno == EACCES ? Replaced::WriteInPlace : Replaced::Failed;
  int error = 0;
  const auto step = [&error](bool ok) {
    if (!ok && error == 0) error = errno;
    return ok;
  };
  const mode_t mode = old ? old->st_mode & 07777 : NewFileMode & ~CurrentUmask();
  // The owner first: a change of owner may clear the set-user-ID bits of the mode.
  const bool ownerKept = !old || step(fchown(fd, old->st_uid, old->st_gid) == 0);
  bool done = ownerKept && step(fchmod(fd, mode) == 0) && step(WriteFromStart(fd, bytes)) &&
              step(fsync(fd) == 0);
  done = step(close(fd) == 0) && done;
  done = done && step(rename(pendingPath, target.c_str()) == 0);
  if (!done) unlink(pendingPath);
  pathPending = 0;
  if (done) {
    SyncDirectory(dir);
    return Replaced::Done;
  }
  if (!ownerKept && error == EPERM) return Replaced::WriteInPlace;
  KeepFileError(error);
  return Replaced::Failed;
}

// The same size of content keeps the file's size.
bool WriteInPlace(int fd, const std::vector<uint8_t>& bytes) {
  if (WriteFromStart(fd, bytes) && fsync(fd) == 0) return true;
  KeepFileError(errno);
  return false;
}

// Whether a symbolic link may be followed to the file opened at its end: when the link's
// owner owns that file too, or runs this program, as the kernel's protected-symlink rule
// has it. A link that another user planted in a shared folder so leads no one, root least
// of all, to write a file that user could not.
bool MayFollow(const std::string& name, const struct stat& opened) {
  struct stat link;
  if (lstat(name.c_str(), &link) != 0) return false;
  return !S_ISLNK(link.st_mode) || link.st_uid == opened.st_uid || link.st_uid == geteuid();
}

// The file that a name stands for, at the end of its symbolic links, opened for writing
// (fd -1 with the name itself when there is no entry of that name yet).
bool OpenTarget(const std::string& given, std::string& target, int& fd, struct stat& info) {
  fd = -1;
  if (HasNul(given)) {
    KeepFileError(ENOENT);
    return false;
  }
  const std::unique_ptr<char, void (*)(void*)> real(realpath(given.c_str(), nullptr), std::free);
  if (real) {
    target = real.get();
    fd = OpenRegular(target, O_WRONLY, info);
    if (fd < 0 || MayFollow(given, info)) return fd >= 0;
    close(fd);
    fd = -1;
    KeepFileReason(ForeignLink);
    return false;
  }
  const int error = errno;
  struct stat entry;
  if (error == ENOENT && lstat(given.c_str(), &entry) != 0) {
    target = given;
    return true;
  }
  KeepFileError(error);
  return false;
}

bool IsListable(const dirent* entry) {
  if (entry->d_name[0] == '.') return false;
  struct stat info;
  return stat(entry->d_name, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

// A backend whose files are all in the folder does nothing; one that keeps some elsewhere
// defines its own.
[[gnu::weak]] void BringFileIn(const std::string&) {}

bool FileCanBeOpened(const ShortText& name, std::size_t maxBytes) {
  struct stat info;
  const std::string path = ResolveName(name.View());
  const int fd = maxBytes == SIZE_MAX ? OpenRegular(path, O_RDONLY, info) : OpenToRead(path, info);
  if (fd < 0) return false;
  close(fd);
  if (!Exceeds(info, maxBytes)) return true;
  KeepFileReason(TooLarge);
  return false;
}

bool ReadWholeFile(const ShortText& name, std::vector<uint8_t>& bytes, std::size_t maxBytes) {
  bytes.clear();
  struct stat info;
  const int fd = OpenToRead(ResolveName(name.View()), info);
  if (fd < 0) return false;
  if (Exceeds(info, maxBytes)) {
    close(fd);
    FileTooLargeExit(name);
  }
  // One byte more than allowed tells a file that grew since its size was taken, or one
  // whose size says nothing (such as those under /proc).
  const bool read = ReadUpTo(fd, bytes, std::min<std::size_t>(maxBytes, SIZE_MAX - 1) + 1);
  close(fd);
  if (read && bytes.size() > maxBytes) FileTooLargeExit(name);
  return read;
}

bool ReadFileStart(const ShortText& name, std::vector<uint8_t>& bytes, std::size_t count) {
  bytes.clear();
  struct stat info;
  const int fd = OpenToRead(ResolveName(name.View()), info);
  if (fd < 0) return false;
  const bool read = ReadUpTo(fd, bytes, count);
  close(fd);
  return read;
}

bool ReplaceFile(const ShortText& name, const std::vector<uint8_t>& bytes) {
  std::string target;
  int fd;
  struct stat old;
  if (!OpenTarget(ResolveName(name.View()), target, fd, old)) return false;
  if (fd < 0) return ReplaceByRename(target, bytes, nullptr) == Replaced::Done;
  // Renaming a new file over one of several names would part it from the others.
  Replaced outcome =
      old.st_nlink > 1 ? Replaced::WriteInPlace : ReplaceByRename(target, bytes, &old);
  if (outcome == Replaced::WriteInPlace)
    outcome = WriteInPlace(fd, bytes) ? Replaced::Done : Replaced::Failed;
  close(fd);
  return outcome == Replaced::Done;
}

void RemovePendingFile() {
  if (pathPending) unlink(pendingPath);
}

std::vector<ShortText> ListFiles(const ShortText& pattern) {
  std::vector<ShortText> names;
  DIR* listing = opendir(".");
  if (!listing) {
    KeepFileError(errno);
    return names;
  }
  while (const dirent* entry = readdir(listing)) {
    std::string bytes;
    if (!IsListable(entry) || !cp437::FromUtf8(entry->d_name, bytes)) continue;
    if (bytes.size() > ShortText::MaxLength || !MatchesPattern(bytes, pattern.View())) continue;
    names.emplace_back(bytes);
  }
  closedir(listing);
  std::sort(names.begin(), names.end(),
            [](const ShortText& a, const ShortText& b) { return a.View() < b.View(); });
  return names;
}
