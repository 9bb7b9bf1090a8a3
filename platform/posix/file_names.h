// DOS file names on a case-sensitive host.
#pragma once

#include <string>
#include <string_view>

// The host path (UTF-8) of a CP437 name: each part of the path that does not exist exactly
// is replaced by the one entry of its directory that matches it regardless of letter case.
// Parts without such an entry stay as given, so that opening them reports the system's reason.
std::string ResolveName(std::string_view cp437Name);
// Whether a CP437 name matches a DOS pattern ('*' any run, '?' one character) regardless of case.
bool MatchesPattern(std::string_view cp437Name, std::string_view cp437Pattern);
