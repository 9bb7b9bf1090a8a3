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

// One player's marks of a row as bits, column 10 in bit 0; rows outside the play area
// stay 0, as their cells stay Empty.
using RowBits = uint64_t;
using PlayerMarks = RowBits[BoardRows + 2];

// Both players' marks at once, in the board's own column-first order.
void TakeMarks(PlayerMarks (&marks)[3]) {
  for (PlayerMarks& player : marks)
    for (RowBits& bits : player) bits = 0;
  for (int col = FirstPlayColumn; col <= LastPlayColumn; ++col) {
    const int bit = col - FirstPlayColumn;
    for (int row = FirstPlayRow; row <= LastPlayRow; ++row) {
      const CellState cell = MatchState.Board[col][row];
      marks[Cross][row] |= RowBits{cell == Cross} << bit;
      marks[Nought][row] |= RowBits{cell == Nought} << bit;
    }
  }
}

// Start cells of a row whose five cells all held the player's mark when the scan began.
// Cells only turn from a mark into Spent during the scan, so every start cell left out
// would have failed; each one kept is tested on the board itself.
RowBits Candidates(const PlayerMarks& marks, int row, Direction d) {
  RowBits bits = ~RowBits{0};
  for (int k = 0; k < FiveLength; ++k) {
    const int r = row + k * d.RowStep;
    if (r < 0 || r > BoardRows + 1) return 0;
    bits &= marks[r] >> (k * d.ColStep);
  }
  return bits;
}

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

// Start cells are visited row by row and, within a row, column by column; only those
// inside the play area can begin a five, since every other cell stays Empty.
void ScoreFives() {
  PlayerMarks marks[3];
  TakeMarks(marks);
  for (int16_t player = Cross; player <= Nought; ++player) {
    for (const Direction d : Directions)
      for (int row = FirstPlayRow; row <= LastPlayRow; ++row)
        for (RowBits bits = Candidates(marks[player], row, d); bits != 0; bits &= bits - 1) {
          const int col = FirstPlayColumn + __builtin_ctzll(bits);
          if (IsFive(col, row, d, player)) ScoreFive(col, row, d, player);
        }
  }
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
