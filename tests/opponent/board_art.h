// Boards drawn as text for the engine's tests: '.' empty, 'X' cross, 'O' nought, '#' spent.
#pragma once

#include <string>
#include <vector>

#include "opponent/opponent.h"

namespace opponent_test {

// Draws `art` with its top left corner at (left, top) of an otherwise empty board.
inline opponent::Board Draw(const std::vector<std::string>& art, int columns = 20, int rows = 20,
                            int left = 5, int top = 5) {
  opponent::Board b(columns, rows);
  for (size_t y = 0; y < art.size(); ++y) {
    for (size_t x = 0; x < art[y].size(); ++x) {
      const char c = art[y][x];
      const opponent::Cell cell = c == 'X'   ? opponent::Cell::Cross
                                  : c == 'O' ? opponent::Cell::Nought
                                  : c == '#' ? opponent::Cell::Spent
                                             : opponent::Cell::Empty;
      b.Set(left + static_cast<int>(x), top + static_cast<int>(y), cell);
    }
  }
  return b;
}

// Settings without a deadline, so that not even a slow sanitizer build on a busy machine cuts a
// search short: the moves then depend on the work bounds alone.
inline opponent::Settings Unhurried() { return opponent::Settings(); }

// The art's coordinates of a board move drawn by Draw with the default corner.
inline opponent::Move At(int x, int y) { return {x + 5, y + 5}; }

}  // namespace opponent_test
