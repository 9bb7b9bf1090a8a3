// An engine program as a player: started for each game and spoken to over pipes in the line
// protocol, with the lines real tournament managers send.
#pragma once

#include <memory>
#include <string>

#include "tools/arena/reference_players.h"

namespace arena {

// `path` is run without a shell; each move may take `turnMs`, and `graceMs` more for the
// pipes and a loaded machine. A move that is later, not a move, or an answer of ERROR is no
// move: the game is lost.
std::unique_ptr<Player> ProgramPlayer(const std::string& path, int turnMs, int graceMs = 200);

}  // namespace arena
