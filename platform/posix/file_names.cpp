#include "platform/posix/file_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "platform/short_text.h"

namespace {

// Upper and lower case of ASCII and of the Latin-1 letters (ä Ä, ö Ö, å Å, é É...): the
// letters that DOS folded in the code pages of the game's players.
char32_t FoldCase(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  return c;
}

std::u32string FoldedUtf8(std::string_view utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) out.push_back(FoldCase(cp437::DecodeUtf8(utf8, i)));
  return out;
}

std::u32string FoldedCp437(std::string_view bytes) {
  std::u32string out;
  for (char b : bytes) out.push_back(FoldCase(cp437::ToCodePoint(static_cast<uint8_t>(b))));
  return out;
}

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The entry of dir (a path ending in '/', or empty for the working directory) that matches
// part regardless of case; the first by name when several do, part itself when none does.
std::string MatchingEntry(const std::string& dir, const std::string& part) {
  DIR* listing = opendir(dir.empty() ? "." : dir.c_str());
  if (!listing) return part;
  const std::u32string wanted = FoldedUtf8(part);
  std::vector<std::string> matches;
  while (const dirent* entry = readdir(listing))
    if (FoldedUtf8(entry->d_name) == wanted) matches.emplace_back(entry->d_name);
  closedir(listing);
  if (matches.empty()) return part;
  return *std::min_element(matches.begin(), matches.end());
}

bool Wildcard(const std::u32string& name, std::size_t n, const std::u32string& pattern,
              std::size_t p) {
  for (; p < pattern.size(); ++p, ++n) {
    if (pattern[p] == '*') {
      for (std::size_t rest = n; rest <= name.size(); ++rest)
        if (Wildcard(name, rest, pattern, p + 1)) return true;
      return false;
    }
    if (n == name.size() || (pattern[p] != '?' && pattern[p] != name[n])) return false;
  }
  return n == name.size();
}

}  // namespace

std::string ResolveName(std::string_view cp437Name) {
  const std::string path = cp437::ToUtf8(cp437Name);
  std::string resolved;
  std::size_t start = 0;
  if (!path.empty() && path[0] == '/') {
    resolved = "/";
    start = 1;
  }
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    const bool special = part.empty() || part == "." || part == "..";
    resolved += special || Exists(resolved + part) ? part : MatchingEntry(resolved, part);
    if (end < path.size()) resolved += '/';
    start = end + 1;
  }
  return resolved;
}

bool MatchesPattern(std::string_view cp437Name, std::string_view cp437Pattern) {
  return Wildcard(FoldedCp437(cp437Name), 0, FoldedCp437(cp437Pattern), 0);
}
