// The computer's thinking in a Web Worker (opponent_worker.js: the same opponent compiled
// on its own), so that the page's thread keeps its retraces, its presents, input and the
// music while the worker chooses. The game waits for the answer as for retraces, as long
// as the choice takes.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "opponent/opponent.h"
#include "platform/platform.h"

namespace {

constexpr int Waiting = -2;
constexpr int NoMove = -1;

// The time left to a deadline in ms, or -1 for none: the worker has a clock of its own.
int32_t DeadlineMs(const opponent::SearchLimits& limits) {
  if (!limits.Deadline) return -1;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      *limits.Deadline - std::chrono::steady_clock::now());
  return static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(left.count(), INT32_MAX)));
}

}  // namespace

// Sends one question to the worker, started at the first; a worker that fails answers
// that it has no move.
// JavaScript, which clang-format would take for C++:
// clang-format off
EM_JS(void, PostThinking, (const uint8_t* cells, int cellCount, const int32_t* numbers, int count), {
  if (!Module.krThinking) {
    const worker = new Worker("opponent_worker.js");
    Module.krThinking = { worker, answer: -2 };
    worker.onmessage = (message) => {
      Module.krThinking.answer = message.data;
      Module._kr_wake();
    };
    worker.onerror = (error) => {
      console.error("kivirivi: the computer player could not start:", error.message);
      Module.krThinking.answer = -1;
    };
  }
  Module.krThinking.answer = -2;
  Module.krThinking.worker.postMessage({
    cells: HEAPU8.slice(cells, cells + cellCount),
    numbers: HEAP32.slice(numbers >> 2, (numbers >> 2) + count),
  });
});
// clang-format on

// JavaScript, which clang-format would take for C++:
// clang-format off
EM_JS(int, ThinkingAnswer, (), { return Module.krThinking.answer; });
// clang-format on

namespace opponent {

std::optional<Move> ChooseMove(const Board& board, Cell side, const Rules& rules,
                               const Settings& settings) {
  // The order the worker reads them in.
  const int32_t numbers[] = {
      board.Columns,
      board.Rows,
      static_cast<int32_t>(side),
      static_cast<int32_t>(rules.Goal),
      rules.PointLimit,
      rules.OwnPoints,
      rules.OtherPoints,
      settings.Strength,
      static_cast<int32_t>(settings.Seed & 0xFFFFFFFF),
      static_cast<int32_t>(settings.Seed >> 32),
      DeadlineMs(settings.Limits),
      static_cast<int32_t>(settings.Limits.MemoryBytes >> 20),
      static_cast<int32_t>(std::min<int64_t>(settings.Limits.Nodes, INT32_MAX)),
      settings.Limits.TurnTimeOnly ? 1 : 0};
  PostThinking(reinterpret_cast<const uint8_t*>(board.Cells.data()),
               static_cast<int>(board.Cells.size()), numbers, sizeof numbers / sizeof numbers[0]);
  int answer;
  while ((answer = ThinkingAnswer()) == Waiting) WaitRetrace();
  if (answer == NoMove) return std::nullopt;
  return Move{answer % board.Columns, answer / board.Columns};
}

}  // namespace opponent
