#include "match/scoring.h"

#include "graphics/surface.h"
#include "match/match_state.h"
#include "platform/platform.h"

namespace {

constexpr int FiveLength = 5;
constexpr int SpentShades = 15;

struct Direction {
  int ColStep, RowStep;
};
// The visiting order decides which five counts when one mark completes several.
constexpr Direction Directions[] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

constexpr auto PointMessage = Cp437(" sai pisteen!");

bool OnBoard(int col, int row) {
  return col >= 1 && col <= BoardColumns && row >= 1 && row <= BoardRows;
}

bool IsFive(int col, int row, Direction d, int16_t player) {
  // A five that would leave the board never counts.
  if (!OnBoard(col + (FiveLength - 1) * d.ColStep, row + (FiveLength - 1) * d.RowStep))
    return false;
  for (int k = 0; k < FiveLength; ++k)
    if (MatchState.Board[col + k * d.ColStep][row + k * d.RowStep] != player) return false;
  return true;
}

void ScoreFive(int col, int row, Direction d, int16_t player) {
  ++MatchState.Points[player];
  for (int k = 0; k < FiveLength; ++k)
    MatchState.Board[col + k * d.ColStep][row + k * d.RowStep] = Spent;
  for (int k = 0; k < FiveLength; ++k)
    PaintSpentCell(static_cast<int16_t>(col + k * d.ColStep),
                   static_cast<int16_t>(row + k * d.RowStep), MatchState.PlayerColour[player]);
  MatchState.Message = MatchState.PlayerName[player] + ShortText(PointMessage);
  MatchState.MessagePending = true;
}

}  // namespace

// Only start cells inside the play area can begin a five: every other cell stays Empty.
void ScoreFives() {
  for (int16_t player = Cross; player <= Nought; ++player)
    for (const Direction d : Directions)
      for (int row = FirstPlayRow; row <= LastPlayRow; ++row)
        for (int col = FirstPlayColumn; col <= LastPlayColumn; ++col)
          if (IsFive(col, row, d, player)) ScoreFive(col, row, d, player);
}

void PaintSpentCell(int16_t col, int16_t row, int16_t baseColour) {
  int shade[FiveLength + 1][FiveLength + 1];
  for (int i = 1; i <= FiveLength; ++i)
    for (int j = 1; j <= FiveLength; ++j) shade[i][j] = RandomBelow(SpentShades);
  for (int i = 1; i <= FiveLength; ++i) {
    const auto x = static_cast<int16_t>(6 * col + i + 1);
    for (int j = 1; j <= FiveLength; ++j)
      PutPixel(x, static_cast<int16_t>(6 * row + j - 1),
               static_cast<uint8_t>(baseColour + shade[i][j]), VisibleScreen);
    for (int j = 1; j <= FiveLength; ++j)
      PutPixel(x, static_cast<int16_t>(6 * row + j - 1),
               static_cast<uint8_t>(baseColour + shade[i][j]), BackScreen);
  }
}

void CheckGridFull() {
  for (int col = FirstPlayColumn; col <= LastPlayColumn; ++col)
    for (int row = FirstPlayRow; row <= LastPlayRow; ++row)
      if (MatchState.Board[col][row] == Empty) {
        MatchState.GridFull = false;
        return;
      }
  MatchState.GridFull = true;
}
