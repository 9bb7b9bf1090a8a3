#!/usr/bin/env bash
# Checks that every C++ source follows .clang-format, so that a change's lines do too. With
# --fix, formats the lines changed since the last commit instead (git clang-format).
#   scripts/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--fix" ]; then
  exec git clang-format --extensions cpp,h --force
fi
# The fonts are generated tables.
mapfile -t files < <(git ls-files '*.cpp' '*.h' ':!:platform/fonts/*')
clang-format --dry-run -Werror "${files[@]}"
echo "Format: ${#files[@]} files as .clang-format says"
