// Arbitrary bytes as the lines a manager sends kivirivi-brain: every line gets its answers,
// a move always lands on an empty cell of the board, nothing crashes or hangs. The brain
// starts at strength 1 (the fuzzer looks for faults, not strength); "--strength=N" on the
// command line starts it at another, for a run through the deeper searches.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "brain/command.h"
#include "brain/session.h"

namespace {

// Longer inputs only repeat what shorter ones reach, more slowly.
constexpr std::size_t MaxInput = 8192;

std::string StrengthLine = "INFO kivirivi_strength 1";

void CheckMoveAnswer(const brain::Session& session, const std::string& answer) {
  int cell[2] = {};
  if (!brain::ReadNumbers(answer, cell, 2)) return;
  // The brain has just placed its own mark there.
  if (!session.Position().Inside(cell[0], cell[1]) ||
      session.Position().At(cell[0], cell[1]) == opponent::Cell::Empty)
    std::abort();
}

}  // namespace

// libFuzzer leaves flags that start with "--" to the target.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  constexpr std::string_view Flag = "--strength=";
  for (int i = 1; i < *argc; ++i)
    if (std::strncmp((*argv)[i], Flag.data(), Flag.size()) == 0)
      StrengthLine = "INFO kivirivi_strength " + std::string((*argv)[i] + Flag.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > MaxInput) return 0;
  brain::Session session;
  if (!session.Respond(StrengthLine).empty()) std::abort();  // a strength it has not got
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty() && !session.Ended()) {
    const std::size_t end = input.find_first_of("\r\n");
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    for (const std::string& answer : session.Respond(line)) {
      if (answer.empty() || answer.find_first_of("\r\n") != std::string::npos) std::abort();
      CheckMoveAnswer(session, answer);
    }
  }
  return 0;
}
