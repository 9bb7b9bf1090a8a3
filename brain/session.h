// One game of kivirivi-brain as the manager runs it: the position, the rules and the
// time limits it has been given, and the answer to each line it sends.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "brain/command.h"
#include "opponent/opponent.h"

namespace brain {

// The longest side a manager may ask for; the square sizes in use are 15 to 22.
constexpr int MaxBoardSide = 64;
constexpr int MinBoardSide = 5;
// Strength 3's own budget, when the manager gives no timeout_turn.
constexpr int DefaultBudgetMs = 200;

class Session {
 public:
  // The lines to write back for one line read (no line ends); often none.
  std::vector<std::string> Respond(std::string_view line);
  // After END: the program leaves.
  bool Ended() const { return ended_; }

  const opponent::Board& Position() const { return board_; }
  const opponent::Rules& GameRules() const { return rules_; }
  // The budget the next move is given, from timeout_turn and time_left.
  int MoveBudgetMs() const;

 private:
  std::vector<std::string> Start(int columns, int rows);
  std::vector<std::string> Turn(int x, int y);
  std::vector<std::string> Takeback(int x, int y);
  std::vector<std::string> BoardLine(const Command& c);
  std::vector<std::string> Info(const std::string& key, const std::string& value);
  // Chooses, records and answers the brain's own move.
  std::vector<std::string> Play();
  void Place(int x, int y, opponent::Cell mark);

  bool started_ = false;
  bool readingBoard_ = false;
  bool ended_ = false;
  opponent::Board board_;
  opponent::Rules rules_;
  int strength_ = 3;
  int timeoutTurnMs_ = -1;  // -1: not given
  int timeLeftMs_ = -1;
};

}  // namespace brain
