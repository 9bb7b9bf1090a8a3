// One game of kivirivi-brain as the manager runs it: the position, the rules and the
// time limits it has been given, and the answer to each line it sends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "brain/command.h"
#include "brain/time_manager.h"
#include "opponent/opponent.h"

namespace brain {

// The longest side a manager may ask for; the square sizes in use are 15 to 22.
constexpr int MaxBoardSide = 64;
constexpr int MinBoardSide = 5;
// Every five spends five cells: no game on the largest board scores more.
constexpr int MaxPoints = MaxBoardSide * MaxBoardSide / 5;
// The protocol's rule bits; the point rule is this game's own extension.
constexpr int ExactFiveBit = 1;
constexpr int RenjuBit = 4;
constexpr int CaroBit = 8;
constexpr int PointRuleBit = 1024;

class Session {
 public:
  // The lines to write back for one line read (no line ends); often none.
  std::vector<std::string> Respond(std::string_view line);
  // After END: the program leaves.
  bool Ended() const { return ended_; }

  const opponent::Board& Position() const { return board_; }
  const opponent::Rules& GameRules() const { return rules_; }
  // The budget the next move is given, from timeout_turn, timeout_match and time_left, the
  // moves the board still has room for and how far the last moves ran past their budgets.
  int MoveBudgetMs() const;
  // What the search's tables may take, from max_memory; 0 for no limit.
  int64_t TableBytes() const { return brain::TableBytes(maxMemory_); }

 private:
  std::vector<std::string> Start(int columns, int rows);
  std::vector<std::string> Turn(int x, int y);
  std::vector<std::string> Takeback(int x, int y);
  std::vector<std::string> BoardLine(const Command& c);
  // INFO is never answered: a value it cannot use is left alone.
  void Info(const std::string& key, const std::string& value);
  // The reason the rule bits ask for a game the brain does not play, or nothing.
  std::string RefusedRule() const;
  // Chooses, records and answers the brain's own move.
  std::vector<std::string> Play();
  void Place(int x, int y, opponent::Cell mark);

  bool started_ = false;
  bool readingBoard_ = false;
  bool ended_ = false;
  opponent::Board board_;
  opponent::Rules rules_;
  int ruleBits_ = 0;
  int strength_ = 3;
  TimeLimits time_;
  int overrunMs_ = 0;
  int64_t maxMemory_ = 0;
};

}  // namespace brain
