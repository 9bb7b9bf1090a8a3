#include "platform/sdl/changed_rects.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace sdl {
namespace {

// Runs of changed pixels closer than this are one rectangle: each rectangle costs a request.
constexpr int MergeGap = 8;

// Whether the eight pixels from x on are the same, compared as one word.
bool SameEight(const uint8_t* before, const uint8_t* after, int x) {
  uint64_t a, b;
  std::memcpy(&a, before + x, sizeof a);
  std::memcpy(&b, after + x, sizeof b);
  return a == b;
}

// The changed runs of one row, as column ranges. A row of the star field changes in a few
// pixels, so equal stretches are skipped a word at a time.
void ChangedRuns(const uint8_t* before, const uint8_t* after, int width,
                 std::vector<std::pair<int, int>>& runs) {
  runs.clear();
  for (int x = 0; x < width; ++x) {
    if (x % 8 == 0 && x + 8 <= width && SameEight(before, after, x)) {
      x += 7;
      continue;
    }
    if (before[x] == after[x]) continue;
    if (!runs.empty() && x - runs.back().second < MergeGap)
      runs.back().second = x + 1;
    else
      runs.push_back({x, x + 1});
  }
}

}  // namespace

void FindChangedRects(const uint8_t* before, const uint8_t* after, int width, int height,
                      std::vector<SourceRect>& changed) {
  changed.clear();
  std::vector<std::pair<int, int>> runs;
  std::size_t lastRowFirst = 0;  // the rectangles that end on the row above start here
  for (int y = 0; y < height; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * width;
    const std::size_t rowFirst = changed.size();
    if (std::equal(before + at, before + at + width, after + at)) {
      lastRowFirst = rowFirst;
      continue;
    }
    ChangedRuns(before + at, after + at, width, runs);
    for (const auto& run : runs) {
      const int left = run.first, right = run.second;
      // A run just under one of the same width grows that rectangle down, as a changed band does.
      auto above = std::find_if(
          changed.begin() + lastRowFirst, changed.begin() + rowFirst,
          [&](const SourceRect& r) { return r.Left == left && r.Right == right && r.Bottom == y; });
      if (above != changed.begin() + rowFirst)
        above->Bottom = y + 1;
      else
        changed.push_back({left, y, right, y + 1});
    }
    // Rectangles grown down now end on this row: move them among this row's.
    auto grown = std::stable_partition(changed.begin() + lastRowFirst, changed.end(),
                                       [&](const SourceRect& r) { return r.Bottom != y + 1; });
    lastRowFirst = static_cast<std::size_t>(grown - changed.begin());
  }
}

}  // namespace sdl
