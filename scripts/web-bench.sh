#!/usr/bin/env bash
# Builds the browser version and prints its figures: transfer size, time to the start-up
# report, and the CPU of Chromium in the menu, in play and in the saver, and on bare pages
# without the game, the floor (bench/web). KR_ONLY=floor or KR_ONLY=game measures one part.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web.sh
[ -d tests/web/node_modules/puppeteer-core ] ||
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
exec node bench/web/measure.mjs
