#include "tests/match/match_script.h"

#include <cstdint>
#include <memory>

#include "match/match_state.h"
#include "platform/key_bytes.h"
#include "platform/scripted/scripted.h"

namespace {

constexpr uint8_t KeyEnter = keybyte::Enter;
constexpr uint8_t ResultKey = 'x';  // a key that does nothing in play
constexpr uint8_t ScanRight = keybyte::Right, ScanLeft = keybyte::Left, ScanUp = keybyte::Up,
                  ScanDown = keybyte::Down;
// An extended key's scan code is read on the pass after its 0.
constexpr uint64_t KeyCooldownFrames = 3;

// The player making the move sees the cell under the pointer, which the keys move at once.
int PointerColumn() { return (MatchState.PointerX - 2) / 6; }
int PointerRow() {
  return MatchState.PointerY / 6 < FirstPlayRow ? FirstPlayRow : MatchState.PointerY / 6;
}

bool BoardEmpty() {
  for (int col = FirstPlayColumn; col <= LastPlayColumn; ++col)
    for (int row = FirstPlayRow; row <= LastPlayRow; ++row)
      if (MatchState.Board[col][row] != Empty) return false;
  return true;
}

struct Players {
  MatchMoves Games;
  MatchRecord* Record;
  std::size_t Game = 0, MoveIndex = 0;
  uint64_t LastKeyFrame = 0;
  bool WaitingForStart = true;

  void Press(uint64_t frame, uint8_t key, bool extended) {
    if (extended)
      scripted::PressExtended(key);
    else
      scripted::PressKey(key);
    LastKeyFrame = frame;
  }

  void EndResultScreen(uint64_t frame) {
    if (scripted::KeysWaiting() > 0 || frame - LastKeyFrame < KeyCooldownFrames) return;
    auto& messages = Record->ResultMessages;
    if (Record->GamesStarted == 0) return Press(frame, ResultKey, false);
    if (messages.empty() || messages.back() != MatchState.Message) {
      messages.push_back(MatchState.Message);
      if (Record->AtResultScreen) Record->AtResultScreen();
    }
    Press(frame, ResultKey, false);
  }

  void MoveByKeys(uint64_t frame, const Move& move) {
    scripted::SetButtons(0);
    if (scripted::KeysWaiting() > 0 || frame - LastKeyFrame < KeyCooldownFrames) return;
    if (PointerColumn() < move.Col) return Press(frame, ScanRight, true);
    if (PointerColumn() > move.Col) return Press(frame, ScanLeft, true);
    if (PointerRow() < move.Row) return Press(frame, ScanDown, true);
    if (PointerRow() > move.Row) return Press(frame, ScanUp, true);
    Press(frame, KeyEnter, false);
  }

  // The button is held only once the cursor is on the cell.
  static void MoveByMouse(const Move& move) {
    if (MatchState.CursorCol == move.Col && MatchState.CursorRow == move.Row) {
      scripted::SetButtons(1);
      return;
    }
    scripted::SetButtons(0);
    scripted::SetMouse(6 * move.Col + 2, 6 * move.Row);
  }

  void operator()(uint64_t frame) {
    if (WaitingForStart) {
      if (!BoardEmpty() || !MatchState.CrossToMove) return EndResultScreen(frame);
      WaitingForStart = false;
      Record->GamesStarted++;
      Record->WinsAtGameStart[1].push_back(MatchState.Wins[1]);
      Record->WinsAtGameStart[2].push_back(MatchState.Wins[2]);
    }
    const auto& moves = Games[Game];
    if (MoveIndex == moves.size()) {
      scripted::SetButtons(0);
      EndResultScreen(frame);
      if (Game + 1 < Games.size()) {
        ++Game;
        MoveIndex = 0;
        WaitingForStart = true;
      }
      return;
    }
    const Move& move = moves[MoveIndex];
    if (MatchState.Board[move.Col][move.Row] != Empty) {
      scripted::SetButtons(0);
      ++MoveIndex;
      return;
    }
    if (move.ByKeys)
      MoveByKeys(frame, move);
    else
      MoveByMouse(move);
  }
};

// Crosses where (col + 2 row) mod 4 is 0 or 1: runs of at most two in every direction.
CellState FillMark(int col, int row) { return (col + 2 * row) % 4 < 2 ? Cross : Nought; }

std::vector<Move> Alternate(const std::vector<Move>& crosses, const std::vector<Move>& noughts) {
  std::vector<Move> moves;
  for (std::size_t i = 0; i < crosses.size() || i < noughts.size(); ++i) {
    if (i < crosses.size()) moves.push_back(crosses[i]);
    if (i < noughts.size()) moves.push_back(noughts[i]);
  }
  return moves;
}

std::vector<Move> Fill(CellState (*mark)(int, int), Move lastNought) {
  std::vector<Move> crosses, noughts;
  for (int row = FirstPlayRow; row <= LastPlayRow; ++row)
    for (int col = FirstPlayColumn; col <= LastPlayColumn; ++col) {
      const Move move{col, row, false};
      if (col == lastNought.Col && row == lastNought.Row) continue;
      (mark(col, row) == Cross ? crosses : noughts).push_back(move);
    }
  noughts.push_back(lastNought);
  return Alternate(crosses, noughts);
}

// The plain fill with row 5, columns 10..14 all noughts, balanced by three crosses on
// row 28; checked to hold that one five and no other.
CellState FillMarkWithFive(int col, int row) {
  if (row == FirstPlayRow && col <= 14) return Nought;
  if (row == LastPlayRow && (col == 10 || col == 11 || col == 15)) return Cross;
  return FillMark(col, row);
}

}  // namespace

void ScriptPlayers(const MatchMoves& games, MatchRecord& record) {
  auto players = std::make_shared<Players>();
  players->Games = games;
  players->Record = &record;
  scripted::OnEveryFrame([players](uint64_t frame) { (*players)(frame); });
}

std::vector<Move> FillWithoutFive() { return Fill(FillMark, {42, 28, false}); }

std::vector<Move> FillEndingInFive() { return Fill(FillMarkWithFive, {12, 5, false}); }

std::vector<Move> FiveAcross(bool crossesWin, int col, int row) {
  std::vector<Move> winner, loser;
  for (int k = 0; k < 5; ++k) winner.push_back({col + k, row, crossesWin});
  // The loser leaves a gap, so that its line of five never closes.
  for (int k : {0, 1, 2, 3, 5}) loser.push_back({col + k, row + 2, !crossesWin});
  if (crossesWin) loser.pop_back();
  return crossesWin ? Alternate(winner, loser) : Alternate(loser, winner);
}

std::vector<Move> CrossesScore(int fives) {
  std::vector<Move> crosses, noughts;
  for (int n = 0; n < fives; ++n) {
    const int row = 6 + 4 * n;
    for (int k = 0; k < 5; ++k) crosses.push_back({10 + k, row, false});
    for (int col : {30, 31, 32, 33, 35}) noughts.push_back({col, row, false});
  }
  noughts.pop_back();  // the last five ends the game before the noughts move again
  return Alternate(crosses, noughts);
}
