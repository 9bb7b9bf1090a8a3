// Recorded first-five games (SGF, as c-gomoku-cli and the arena write them), for the tools that
// study them.
#pragma once

#include <string>
#include <vector>

#include "opponent/position.h"

namespace arena {

struct Record {
  int Columns = 15, Rows = 15;
  std::string Black, White, Result;
  std::vector<opponent::Move> Moves;  // black first
  bool Fits = true;                   // the size and every move within the engine's boards
};

std::vector<Record> ReadGames(const std::string& text);

// The games of the files that fit the engine's boards and were won, each different game once:
// the same game played again teaches a fit nothing new.
std::vector<Record> ReadWonGames(const std::vector<std::string>& paths);

// The position after the first `plies` moves, with the side to move next.
opponent::Position At(const Record& r, size_t plies);

}  // namespace arena
