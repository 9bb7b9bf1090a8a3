// Players to measure the engine against, each much simpler than the engine.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "tools/arena/referee.h"

namespace arena {

class Player {
 public:
  virtual ~Player() = default;
  virtual std::string Name() const = 0;
  // Before each game's first move.
  virtual void NewGame() {}
  // The move for the side to move in `game`; `seed` varies it from game to game.
  virtual std::optional<Move> Choose(const Game& game, uint64_t seed) = 0;
};

// Any empty cell near a mark, at random.
std::unique_ptr<Player> RandomPlayer();
// The cell whose unbroken runs, own and blocked, score most, one move ahead.
std::unique_ptr<Player> GreedyPlayer();
// Scores cells by the fives, fours, open threes and twos they make and block, prefers double
// threats, and checks its best few moves two plies deep.
std::unique_ptr<Player> ThreatAwarePlayer();
// The engine at a strength.
std::unique_ptr<Player> EnginePlayer(int strength);

}  // namespace arena
