// Another engine as a player: a program that speaks the engine-tournament line protocol,
// started once and sent each position as a BOARD, with the lines real managers send.
#pragma once

#include <memory>
#include <string>

#include "tools/arena/reference_players.h"

namespace arena {

// `path` is run directly (no shell); `moveMs` is its timeout_turn. Free-style rule (first five).
std::unique_ptr<Player> ProgramPlayer(const std::string& path, int moveMs);

}  // namespace arena
