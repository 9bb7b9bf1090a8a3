// The computer player's side of the worker: a position and its settings in, the chosen
// cell out.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "opponent/opponent.h"

namespace {

constexpr int NumberCount = 14;
constexpr int LargestSide = 1024;  // far above any board a page asks about

}  // namespace

// The cells (Cell values, row-major) and the numbers as the page's ChooseMove sends them;
// returns y * columns + x, or -1 for no move (or a question that makes no sense).
extern "C" EMSCRIPTEN_KEEPALIVE int kr_choose_move(const uint8_t* cells, int cellCount,
                                                   const int32_t* numbers, int count) {
  if (count != NumberCount) return -1;
  const int columns = numbers[0], rows = numbers[1];
  if (columns <= 0 || rows <= 0 || columns > LargestSide || rows > LargestSide ||
      columns * rows != cellCount)
    return -1;
  opponent::Board board(columns, rows);
  for (int i = 0; i < cellCount; ++i)
    board.Cells[static_cast<size_t>(i)] = static_cast<opponent::Cell>(cells[i] <= 3 ? cells[i] : 0);
  opponent::Rules rules;
  rules.Goal = static_cast<opponent::Goal>(numbers[3] >= 0 && numbers[3] <= 2 ? numbers[3] : 0);
  rules.PointLimit = numbers[4];
  rules.OwnPoints = numbers[5];
  rules.OtherPoints = numbers[6];
  opponent::Settings settings;
  settings.Strength = numbers[7];
  settings.Seed = static_cast<uint32_t>(numbers[8]) |
                  static_cast<uint64_t>(static_cast<uint32_t>(numbers[9])) << 32;
  if (numbers[10] >= 0)
    settings.Limits.Deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(numbers[10]);
  settings.Limits.MemoryBytes = static_cast<int64_t>(std::max(numbers[11], 0)) << 20;
  settings.Limits.Nodes = std::max(numbers[12], 0);
  settings.Limits.TurnTimeOnly = numbers[13] != 0;
  const auto side = numbers[2] == static_cast<int>(opponent::Cell::Nought) ? opponent::Cell::Nought
                                                                           : opponent::Cell::Cross;
  const auto move = opponent::ChooseMove(board, side, rules, settings);
  return move ? move->Y * columns + move->X : -1;
}
