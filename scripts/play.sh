#!/usr/bin/env bash
# Sets everything up, builds the game and its default data, and starts it in the data folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
cd build/data
exec ../kivirivi
