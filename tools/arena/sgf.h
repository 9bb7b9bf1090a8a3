// SGF coordinates: a to z for 0 to 25, then A to Z, as SGF writes boards wider than 26.
#pragma once

namespace arena {

inline char SgfLetter(int i) { return static_cast<char>(i < 26 ? 'a' + i : 'A' + i - 26); }
inline int SgfIndex(char c) { return c >= 'a' ? c - 'a' : c - 'A' + 26; }

}  // namespace arena
