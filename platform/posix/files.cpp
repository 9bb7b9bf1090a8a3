// DOS files on the host: names through the case-insensitive fallback, whole-file reads,
// atomic replacement and pattern listing of the working directory.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/platform.h"
#include "platform/posix/file_error.h"
#include "platform/posix/file_names.h"

namespace {

constexpr mode_t NewFileMode = 0666;  // narrowed by the umask, as open() would

// Opens for reading, refusing directories (which DOS would not open as files) and names
// with a NUL byte, which the system would cut short and so open another file.
int OpenForReading(const std::string& path) {
  if (path.find('\0') != std::string::npos) {
    KeepFileError(ENOENT);
    return -1;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    KeepFileError(errno);
    return -1;
  }
  struct stat info;
  const int error = fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
  if (error != 0) {
    KeepFileError(error);
    close(fd);
    return -1;
  }
  return fd;
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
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

bool IsListable(const dirent* entry) {
  if (entry->d_name[0] == '.') return false;
  struct stat info;
  return stat(entry->d_name, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool FileCanBeOpened(const ShortText& name) {
  const int fd = OpenForReading(ResolveName(name.View()));
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool ReadWholeFile(const ShortText& name, std::vector<uint8_t>& bytes, std::size_t maxBytes) {
  bytes.clear();
  const int fd = OpenForReading(ResolveName(name.View()));
  if (fd < 0) return false;
  uint8_t chunk[65536];
  while (bytes.size() < maxBytes) {
    const std::size_t want = std::min(sizeof chunk, maxBytes - bytes.size());
    const ssize_t n = read(fd, chunk, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      KeepFileError(errno);
      close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  close(fd);
  return true;
}

bool ReplaceFile(const ShortText& name, const std::vector<uint8_t>& bytes) {
  const std::string target = ResolveName(name.View());
  const std::string dir = DirectoryOf(target);
  std::string temp = dir + ".kr-replace-XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    KeepFileError(errno);
    return false;
  }
  struct stat old;
  const mode_t mode =
      stat(target.c_str(), &old) == 0 ? old.st_mode & 07777 : NewFileMode & ~CurrentUmask();
  bool done = WriteAll(fd, bytes) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
  int error = errno;
  if (close(fd) != 0 && done) done = false, error = errno;
  if (done && rename(temp.c_str(), target.c_str()) != 0) done = false, error = errno;
  if (!done) {
    KeepFileError(error);
    unlink(temp.c_str());
    return false;
  }
  SyncDirectory(dir);
  return true;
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
