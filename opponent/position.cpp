#include "opponent/position.h"

#include <algorithm>
#include <cstdlib>

#include "rules/point_rule.h"

// The engine's cells hold the game's own cell values.
static_assert(static_cast<int>(opponent::Cell::Empty) == rules::Empty &&
              static_cast<int>(opponent::Cell::Cross) == rules::Cross &&
              static_cast<int>(opponent::Cell::Nought) == rules::Nought &&
              static_cast<int>(opponent::Cell::Spent) == rules::Spent);

namespace opponent {

namespace {

// DigitWeight by offset, -5 to 5.
constexpr int Weights[2 * LineReach + 1] = {
    DigitWeight(-5), DigitWeight(-4), DigitWeight(-3), DigitWeight(-2), DigitWeight(-1), 0,
    DigitWeight(1),  DigitWeight(2),  DigitWeight(3),  DigitWeight(4),  DigitWeight(5)};

uint8_t CodeOfCell(Cell c) {
  switch (c) {
    case Cell::Empty: return EmptyCell;
    case Cell::Cross: return 1;
    case Cell::Nought: return 2;
    case Cell::Spent: break;
  }
  return BlockedCell;
}

}  // namespace

Position::Position(const Board& board, const Rules& rules, Side toMove)
    : goal_(rules.Goal),
      patterns_(PatternsFor(rules.Goal)),
      columns_(board.Columns),
      rows_(board.Rows),
      stride_(board.Columns + 2 * LineReach),
      pointLimit_(rules.Goal == Goal::Points ? rules.PointLimit : 0) {
  points_[toMove - 1] = rules.OwnPoints;
  points_[Other(toMove) - 1] = rules.OtherPoints;
  steps_ = {1, stride_, stride_ + 1, 1 - stride_};
  const size_t size = static_cast<size_t>(stride_ * (rows_ + 2 * LineReach));
  cells_.assign(size, BlockedCell);
  near_.assign(size, 0);
  shapes_.assign(size * 2 * Directions, Shape::None);
  codes_.assign(size * 2 * Directions, 0);
  for (auto& s : threatSlot_) s.assign(size, -1);
  extent_ = {columns_, rows_, -1, -1};
  for (int y = 0; y < rows_; ++y) {
    for (int x = 0; x < columns_; ++x) cells_[CellOf(x, y)] = CodeOfCell(board.At(x, y));
  }
  for (int y = 0; y < rows_; ++y) {
    for (int x = 0; x < columns_; ++x) {
      const int cell = CellOf(x, y);
      if (cells_[cell] == 1 || cells_[cell] == 2) {
        Near(cell, 1);
        ++marks_;
        extent_ = {std::min(extent_.Left, x), std::min(extent_.Top, y), std::max(extent_.Right, x),
                   std::max(extent_.Bottom, y)};
      }
      for (int d = 0; d < Directions; ++d) {
        for (Side side = 1; side <= 2; ++side) codes_[Slot(side, cell, d)] = Code(cell, d, side);
        RefreshLine(cell, d);
      }
    }
  }
}

Shape Position::BestShape(Side side, int cell) const {
  const Shape* s = &shapes_[Slot(side, cell, 0)];
  Shape best = s[0];
  for (int d = 1; d < Directions; ++d) best = s[d] > best ? s[d] : best;
  return best;
}

int Position::Code(int cell, int dir, Side side) const {
  int code = 0;
  const int step = steps_[dir];
  for (int k = -LineReach; k <= LineReach; ++k) {
    if (k == 0) continue;
    const uint8_t v = cells_[cell + k * step];
    if (v != EmptyCell) code += (v == side ? 1 : 2) * DigitWeight(k);
  }
  return code;
}

// Only the cell's own line in `dir` changes its shape in that direction.
void Position::RefreshLine(int cell, int dir) {
  if (cells_[cell] != EmptyCell) return;
  const int at = Slot(1, cell, dir), nat = Slot(2, cell, dir);
  const Shape cross = patterns_.Classify(codes_[at]);
  const Shape nought = patterns_.Classify(codes_[nat]);
  const Shape oldCross = shapes_[at], oldNought = shapes_[nat];
  if (cross == oldCross && nought == oldNought) return;
  shapes_[at] = cross;
  shapes_[nat] = nought;
  // Below an open three nothing changes for the threat lists.
  const Shape most = std::max(std::max(cross, nought), std::max(oldCross, oldNought));
  if (most >= Shape::OpenThree) Track(cell);
}

// A fixed random key for each cell and content (splitmix64 of both).
static uint64_t CellKey(int cell, uint8_t value) {
  uint64_t z = static_cast<uint64_t>(cell) * 4 + value + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The digit a cell holds in its neighbours' codes, for each side.
static int DigitOf(uint8_t value, Side side) {
  return value == EmptyCell ? 0 : value == side ? 1 : 2;
}

// Changes one cell and, digit by digit, the codes of the cells whose lines pass through it.
void Position::SetCell(int cell, uint8_t value) {
  const uint8_t old = cells_[cell];
  cells_[cell] = value;
  hash_ ^= CellKey(cell, old) ^ CellKey(cell, value);
  const int change[2] = {DigitOf(value, 1) - DigitOf(old, 1), DigitOf(value, 2) - DigitOf(old, 2)};
  int* codes = codes_.data();
  for (int d = 0; d < Directions; ++d) {
    const int step = steps_[d];
    for (int k = -LineReach; k <= LineReach; ++k) {
      if (k == 0) continue;
      const int n = cell + k * step;
      // Seen from n, the changed cell lies at offset -k.
      const int weight = Weights[LineReach - k];
      codes[Slot(1, n, d)] += change[0] * weight;
      codes[Slot(2, n, d)] += change[1] * weight;
      if (cells_[n] == EmptyCell) RefreshLine(n, d);
    }
  }
  Track(cell);
}

// Keeps ThreatCells in step with the shapes: an empty cell with an open three or more is in.
void Position::Track(int cell) {
  for (Side side = 1; side <= 2; ++side) {
    std::vector<int>& list = threats_[side - 1];
    std::vector<int>& slot = threatSlot_[side - 1];
    const bool in = cells_[cell] == EmptyCell && BestShape(side, cell) >= Shape::OpenThree;
    if (in && slot[cell] < 0) {
      slot[cell] = static_cast<int>(list.size());
      list.push_back(cell);
    } else if (!in && slot[cell] >= 0) {
      const int last = list.back();
      list[static_cast<size_t>(slot[cell])] = last;
      slot[last] = slot[cell];
      list.pop_back();
      slot[cell] = -1;
    }
  }
}

void Position::Near(int cell, int delta) {
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) near_[cell + dy * stride_ + dx] += delta;
  }
}

void Position::Candidates(std::vector<int>& out) const {
  out.clear();
  for (int pass = 0; pass < 2 && out.empty(); ++pass) {
    // The second pass, for a board whose marks have no empty cell near them, takes every cell.
    const bool all = pass == 1 || marks_ == 0;
    const int top = all ? 0 : std::max(0, extent_.Top - 2);
    const int bottom = all ? rows_ - 1 : std::min(rows_ - 1, extent_.Bottom + 2);
    const int left = all ? 0 : std::max(0, extent_.Left - 2);
    const int right = all ? columns_ - 1 : std::min(columns_ - 1, extent_.Right + 2);
    for (int y = top; y <= bottom; ++y) {
      for (int cell = CellOf(left, y), end = CellOf(right, y); cell <= end; ++cell) {
        if (cells_[cell] == EmptyCell && (near_[cell] > 0 || all)) out.push_back(cell);
      }
    }
  }
  if (marks_ > 0 || out.empty()) return;
  // No mark yet: the empty cell nearest the centre is the only sensible first move.
  const int centre = CellOf(columns_ / 2, rows_ / 2);
  auto distance = [&](int c) {
    return std::abs(c % stride_ - centre % stride_) + std::abs(c / stride_ - centre / stride_);
  };
  int best = out.front();
  for (int c : out) best = distance(c) < distance(best) ? c : best;
  out.assign(1, best);
}

int Position::FiveCells(Side side, int* out, int limit) const {
  int found = 0;
  for (int cell : threats_[side - 1]) {
    if (found == limit) break;
    if (MakesFive(side, cell)) out[found++] = cell;
  }
  return found;
}

bool Position::Play(int cell, Side side) {
  int fiveDir = -1;
  for (int d = 0; d < Directions && fiveDir < 0; ++d) {
    if (ShapeAt(side, cell, d) == Shape::Five) fiveDir = d;
  }
  history_.push_back({cell, side, static_cast<int>(spent_.size()), 0, extent_});
  SetCell(cell, static_cast<uint8_t>(side));
  Near(cell, 1);
  ++marks_;
  const Move m = MoveOf(cell);
  extent_ = {std::min(extent_.Left, m.X), std::min(extent_.Top, m.Y), std::max(extent_.Right, m.X),
             std::max(extent_.Bottom, m.Y)};
  if (fiveDir < 0) return false;
  if (goal_ != Goal::Points) return true;
  // Every five the move makes runs through it, within four cells of it (longer own runs were
  // scored before), so the point rule, given that window, spends what it spends on the board.
  constexpr int Reach = rules::FiveLength - 1, Side9 = 2 * Reach + 1;
  uint8_t window[Side9 * Side9];
  for (int dy = -Reach; dy <= Reach; ++dy) {
    for (int dx = -Reach; dx <= Reach; ++dx) {
      const bool own = m.X + dx >= 0 && m.X + dx < columns_ && m.Y + dy >= 0 && m.Y + dy < rows_ &&
                       cells_[cell + dy * stride_ + dx] == side;
      window[(dy + Reach) * Side9 + dx + Reach] = own ? rules::Cross : rules::Empty;
    }
  }
  const int fives = rules::ScoreFives({Side9, Side9, window}, rules::Cross);
  for (int i = 0; i < Side9 * Side9; ++i) {
    if (window[i] != rules::Spent) continue;
    const int spent = cell + (i / Side9 - Reach) * stride_ + i % Side9 - Reach;
    spent_.push_back(spent);
    SetCell(spent, BlockedCell);
  }
  history_.back().Fives = fives;
  points_[side - 1] += fives;
  return pointLimit_ > 0 && points_[side - 1] >= pointLimit_;
}

void Position::Undo() {
  const Played p = history_.back();
  history_.pop_back();
  if (spent_.size() > static_cast<size_t>(p.SpentFrom)) {
    for (size_t i = static_cast<size_t>(p.SpentFrom); i < spent_.size(); ++i) {
      SetCell(spent_[i], static_cast<uint8_t>(p.Side));
    }
    spent_.resize(static_cast<size_t>(p.SpentFrom));
    points_[p.Side - 1] -= p.Fives;
  }
  // Its shapes are as they were before the move: nothing on its lines but the cell changed.
  SetCell(p.Cell, EmptyCell);
  Near(p.Cell, -1);
  --marks_;
  extent_ = p.Extent;
}

}  // namespace opponent
