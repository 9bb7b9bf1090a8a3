// The engine's own copy of a board: padded so that every line read stays inside the array,
// with the shape each side would make at every empty cell kept up to date move by move.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "opponent/line_patterns.h"
#include "opponent/opponent.h"

namespace opponent {

// Sides are 1 (Cross) and 2 (Nought); 0 is an empty cell and 3 one that blocks every line.
using Side = int;
constexpr uint8_t EmptyCell = 0;
constexpr uint8_t BlockedCell = 3;
inline Side Other(Side s) { return 3 - s; }

constexpr int Directions = 4;  // across, down, down-right, up-right: the game's scoring order

class Position {
 public:
  Position(const Board& board, const Rules& rules, Side toMove);

  int Stride() const { return stride_; }
  int CellOf(int x, int y) const { return (y + LineReach) * stride_ + x + LineReach; }
  Move MoveOf(int cell) const { return {cell % stride_ - LineReach, cell / stride_ - LineReach}; }
  bool IsEmpty(int cell) const { return cells_[cell] == EmptyCell; }
  uint8_t At(int cell) const { return cells_[cell]; }
  int Step(int dir) const { return steps_[dir]; }
  Goal GoalOf() const { return goal_; }

  Shape ShapeAt(Side side, int cell, int dir) const { return shapes_[Slot(side, cell, dir)]; }
  Shape BestShape(Side side, int cell) const;
  bool MakesFive(Side side, int cell) const { return BestShape(side, cell) == Shape::Five; }

  // Empty cells within two steps of a mark, in board order; all empty cells on a bare board's
  // centre when there is no mark at all.
  void Candidates(std::vector<int>& out) const;
  // The empty cells where `side` would complete a five (at most `limit` are looked for).
  int FiveCells(Side side, int* out, int limit) const;
  // The empty cells where `side` would make an open three or more, in no particular but a
  // reproducible order; threat searches look at these alone.
  const std::vector<int>& ThreatCells(Side side) const { return threats_[side - 1]; }

  // Plays `cell` for `side`. In a point game each five scores and its cells are spent, by the
  // point rule.
  // Returns true when the move ends the game in the side's favour.
  bool Play(int cell, Side side);
  void Undo();

  // Identifies the arrangement of cells (not the points), for tables of searched positions.
  uint64_t Hash() const { return hash_; }

  int Points(Side side) const { return points_[side - 1]; }
  int PointLimit() const { return pointLimit_; }
  int Stones() const { return static_cast<int>(history_.size()); }

 private:
  struct Extent {
    int Left, Top, Right, Bottom;  // the marks' bounding box, in board coordinates
  };
  struct Played {
    int Cell;
    opponent::Side Side;
    int SpentFrom;            // index into spent_ of this move's spent cells (five for each five)
    int Fives;                // the points the move scored
    Position::Extent Extent;  // before the move
  };

  void SetCell(int cell, uint8_t value);
  void RefreshLine(int cell, int dir);
  int Code(int cell, int dir, Side side) const;
  void Score(int cell, Side side);
  void Near(int cell, int delta);
  void Track(int cell);

  Goal goal_;
  const LinePatterns& patterns_;
  int columns_, rows_, stride_;
  int pointLimit_;
  std::array<int, 2> points_{};
  std::array<int, Directions> steps_{};
  std::vector<uint8_t> cells_;
  std::vector<uint8_t> near_;  // marks within two steps, to pick candidate cells
  // A cell's shapes and line codes (as LinePatterns reads them), both sides side by side, so
  // that a change of one line touches one cache line.
  static int Slot(Side side, int cell, int dir) { return (cell * 2 + side - 1) * Directions + dir; }
  std::vector<Shape> shapes_;
  std::vector<int> codes_;
  std::vector<Played> history_;
  std::vector<int> spent_;
  int marks_ = 0;
  uint64_t hash_ = 0;
  Extent extent_;
  std::array<std::vector<int>, 2> threats_;
  std::array<std::vector<int>, 2> threatSlot_;  // index in threats_, or -1
};

}  // namespace opponent
