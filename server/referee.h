// One online match as the game plays it: turns, the point rule, the end of a game, the waits
// between games and the quit question. It only judges; the room sends and keeps the seats.
#pragma once

#include <array>
#include <cstdint>

#include "net/protocol.h"

namespace server {

enum class Phase { Play, QuitQuestion, GridFullWait, ResultWait, Over };

enum class Verdict {
  Accepted,     // it happened: relay it
  Dropped,      // means nothing now (a wait is open, a key with no use): ignore it
  NotYourTurn,  // a move by the seat not to move
  CellTaken,    // a move on a marked or spent cell
};

class Referee {
 public:
  explicit Referee(const net::MatchSettings& settings);

  Verdict Move(int seat, int col, int row);
  Verdict Key(int seat, uint8_t byte);

  Phase CurrentPhase() const { return phase_; }
  // The seat whose "k" ended the match, 0 when it ended by its rules.
  int QuitBy() const { return quitBy_; }
  int Points(int seat) const { return points_[seat]; }
  int Wins(int seat) const { return wins_[seat]; }
  int SeatToMove() const { return toMove_; }
  uint8_t CellAt(int col, int row) const { return cells_[row * net::PlayColumns + col]; }

 private:
  void StartGame();
  void AwardLeader();
  bool MatchOver() const;

  net::MatchSettings settings_;
  int limit_;
  std::array<uint8_t, net::PlayColumns * net::PlayRows> cells_{};
  std::array<int, 3> points_{}, wins_{};
  int toMove_ = 1;
  int quitBy_ = 0;
  Phase phase_ = Phase::Play;
};

}  // namespace server
