#include "opponent/move_values.h"

#include <algorithm>

namespace opponent {

namespace {

constexpr int ShapeValues[] = {0, 4, 24, 36, 260, 300, 20000, FiveValue};

}  // namespace

int CellValue(const Position& p, Side side, int cell) {
  int value = 0, fours = 0, threes = 0;
  for (int d = 0; d < Directions; ++d) {
    const Shape s = p.ShapeAt(side, cell, d);
    value += ShapeValues[static_cast<int>(s)];
    fours += s == Shape::Four || s == Shape::OpenFour;
    threes += s == Shape::OpenThree;
  }
  if (IsDoubleThreat(fours, threes)) {
    value += DoubleThreatValue;
  } else if (threes >= 2) {
    value += 3000;
  }
  return value;
}

int MoveValue(const Position& p, Side side, int cell) {
  return CellValue(p, side, cell) + CellValue(p, Other(side), cell) * 6 / 5;
}

void RankMoves(const Position& p, Side side, size_t most, std::vector<int>& scratch,
               std::vector<RankedMove>& out) {
  p.Candidates(scratch);
  out.clear();
  for (int c : scratch) out.push_back({MoveValue(p, side, c), c});
  // Equal values keep board order (candidates come in it), so the ranking never depends on
  // the sort's internals; only the best `most` need sorting.
  const size_t kept = std::min(most, out.size());
  std::partial_sort(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(kept), out.end(),
                    [](const RankedMove& a, const RankedMove& b) {
                      return a.Value > b.Value || (a.Value == b.Value && a.Cell < b.Cell);
                    });
  out.resize(kept);
}

}  // namespace opponent
