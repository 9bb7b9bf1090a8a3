/*
 * Runs one match as a state machine fed by moves and key bytes, and answers each with a verdict.
 * Play can pause for the quit question, and a finished game waits for keys before the next game or
 * the end of the match. Seats are 1 and 2 and index points and wins directly.
 */
#include "server/referee.h"

#include <algorithm>

#include "rules/point_rule.h"

namespace server {

namespace {
// The limit that no game reaches: a game without a limit ends at the full grid.
constexpr int NoLimit = 9999;
constexpr uint8_t KeyEsc = 27;
constexpr uint8_t QuitKey = 'k';
constexpr uint8_t StayKey = 'e';
constexpr uint8_t StayKeyUpper = 'E';
}  // namespace

// A full grid of 33 by 24 cells holds at most 158 fives, far below NoLimit.
Referee::Referee(const net::MatchSettings& settings)
    : settings_(settings), limit_(settings.PointLimit == 0 ? NoLimit : settings.PointLimit) {
  StartGame();
}

// Wins are left alone, as they add up over the games of a match. Seat 1 starts each game.
void Referee::StartGame() {
  cells_.fill(rules::Empty);
  points_ = {};
  toMove_ = 1;
  phase_ = Phase::Play;
}

// Expects col and row inside the grid and seat 1 or 2. A refused move changes nothing.
Verdict Referee::Move(int seat, int col, int row) {
  if (phase_ != Phase::Play) return Verdict::Dropped;
  if (seat != toMove_) return Verdict::NotYourTurn;
  uint8_t& cell = cells_[row * net::PlayColumns + col];
  if (cell != rules::Empty) return Verdict::CellTaken;
  cell = static_cast<uint8_t>(seat == 1 ? rules::Cross : rules::Nought);
  toMove_ = 3 - seat;
  const rules::GridView grid{net::PlayColumns, net::PlayRows, cells_.data()};
  points_[1] += rules::ScoreFives(grid, rules::Cross);
  points_[2] += rules::ScoreFives(grid, rules::Nought);
  // A full grid is settled by its own two waits, also when its last five reached the limit.
  if (std::find(cells_.begin(), cells_.end(), rules::Empty) == cells_.end()) {
    // No win is awarded yet; the first key does that in Key, and the second moves on.
    phase_ = Phase::GridFullWait;
  } else if (points_[1] == limit_ || points_[2] == limit_) {
    AwardLeader();
    phase_ = Phase::ResultWait;
  }
  return Verdict::Accepted;
}

// Either seat's key counts in any phase, whoever is to move.
Verdict Referee::Key(int seat, uint8_t byte) {
  switch (phase_) {
    case Phase::Play:
      if (byte != KeyEsc) return Verdict::Dropped;
      phase_ = Phase::QuitQuestion;
      return Verdict::Accepted;
    case Phase::QuitQuestion:
      if (byte == QuitKey) {
        quitBy_ = seat;
        phase_ = Phase::Over;
      } else if (byte == StayKey || byte == StayKeyUpper) {
        phase_ = Phase::Play;
      } else {
        return Verdict::Dropped;
      }
      return Verdict::Accepted;
    case Phase::GridFullWait:
      // The limit path has already called AwardLeader in Move, so each finished game is awarded
      // once on either path.
      AwardLeader();
      phase_ = Phase::ResultWait;
      return Verdict::Accepted;
    case Phase::ResultWait:
      if (MatchOver())
        phase_ = Phase::Over;
      else
        StartGame();
      return Verdict::Accepted;
    case Phase::Over: break;
  }
  return Verdict::Dropped;
}

// Equal points count no win.
void Referee::AwardLeader() {
  if (points_[1] > points_[2]) ++wins_[1];
  if (points_[2] > points_[1]) ++wins_[2];
}

bool Referee::MatchOver() const {
  // With this game type and no point limit, the match is a single game, whatever the wins.
  if (settings_.GameType == 1 && limit_ == NoLimit) return true;
  return wins_[1] == settings_.WinsNeeded || wins_[2] == settings_.WinsNeeded;
}

}  // namespace server
