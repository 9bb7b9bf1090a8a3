// Two players at the scripted machine: each move is made with the mouse (move, hold a
// button) or with the keys (arrows, Enter); result screens are ended with a plain key.
#pragma once

#include <functional>
#include <vector>

#include "platform/short_text.h"

struct Move {
  int Col, Row;
  bool ByKeys;
};
// The moves of each game of a match, crosses and noughts alternating.
using MatchMoves = std::vector<std::vector<Move>>;

struct MatchRecord {
  std::vector<ShortText> ResultMessages;  // the bar each time a result screen was ended
  std::vector<int> WinsAtGameStart[3];    // Wins[1], Wins[2] as each game began
  int GamesStarted = 0;
  std::function<void()> AtResultScreen;  // called as each new result message shows
};

// Installs the players on the scripted machine; the record fills while the match runs.
void ScriptPlayers(const MatchMoves& games, MatchRecord& record);

// Moves that fill the whole play area without a single five, in turn order.
std::vector<Move> FillWithoutFive();
// The same fill in which the last nought completes one five of noughts.
std::vector<Move> FillEndingInFive();
// Alternating moves in which the winner makes a five across from (col, row) while the
// other player plays two rows lower; crosses move with the keys, noughts with the mouse.
std::vector<Move> FiveAcross(bool crossesWin, int col, int row);
// Crosses make the given number of fives with the mouse, on rows 6, 10, 14, ...
std::vector<Move> CrossesScore(int fives);
