// Arbitrary bytes as the lines of online play messages: the reader refuses or accepts each one
// without reading outside it, and what it accepts formats back to a line that reads the same.
// Accepted moves and keys then go to a referee, whose board must stay a board.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/protocol.h"
#include "server/referee.h"

namespace {

void CheckClientLine(std::string_view line, server::Referee& referee, int& seat) {
  const auto message = net::ParseClientMessage(line);
  if (!message) return;
  const std::string text = net::FormatClientMessage(*message);
  if (message->Version == net::ProtocolVersion || message->Kind > net::ClientKind::Join) {
    const auto again = net::ParseClientMessage(text);
    if (!again || net::FormatClientMessage(*again) != text) std::abort();
  }
  if (message->Kind == net::ClientKind::Move) referee.Move(seat, message->Col, message->Row);
  if (message->Kind == net::ClientKind::Key) referee.Key(seat, message->Byte);
  seat = 3 - seat;
  if (referee.Points(1) < 0 || referee.Points(2) < 0 || referee.SeatToMove() < 1 ||
      referee.SeatToMove() > 2)
    std::abort();
}

void CheckServerLine(std::string_view line) {
  const auto message = net::ParseServerMessage(line);
  if (!message) return;
  const std::string text = net::FormatServerMessage(*message);
  const auto again = net::ParseServerMessage(text);
  if (!again || net::FormatServerMessage(*again) != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  net::MatchSettings settings;
  settings.GameType = 3;
  settings.PointLimit = 1;
  settings.WinsNeeded = 2;
  server::Referee referee(settings);
  int seat = 1;
  std::size_t start = 0;
  while (start <= input.size()) {
    const std::size_t end = std::min(input.find('\n', start), input.size());
    const std::string_view line = input.substr(start, end - start);
    CheckClientLine(line, referee, seat);
    CheckServerLine(line);
    start = end + 1;
  }
  net::ParseRoomCode(input);
  return 0;
}
