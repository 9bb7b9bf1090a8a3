// What one stone makes along one line: the shape of the line through a cell when a side plays
// there, read from the five cells on each side of it.
#pragma once

#include <cstdint>

#include "opponent/opponent.h"

namespace opponent {

// Ordered by strength. A four has one cell left to make five, an open four two; a three can
// become a four, an open three an open four; twos likewise become threes.
enum class Shape : uint8_t { None, Two, OpenTwo, Three, OpenThree, Four, OpenFour, Five };

// The neighbours of the cell, five before and five after it, one base-3 digit each: 0 empty,
// 1 the side's own mark, 2 anything that blocks (the other side, a spent cell, the edge).
constexpr int LineReach = 5;
constexpr int LineCodes = 59049;  // 3^10

class LinePatterns {
 public:
  explicit LinePatterns(Goal goal);
  Shape Classify(int code) const { return shapes_[code]; }

 private:
  Shape Compute(int code);
  bool MakesFive(int code) const;

  Goal goal_;
  Shape shapes_[LineCodes];
  bool known_[LineCodes] = {};
};

// Two fours, or a four and an open three, made by one stone: one answer cannot stop both.
constexpr bool IsDoubleThreat(int fours, int openThrees) {
  return fours >= 2 || (fours == 1 && openThrees >= 1);
}

// One table per goal, built on first use and never changed afterwards.
const LinePatterns& PatternsFor(Goal goal);

// The weight of each digit: the cells before the centre take digits 0-4 (farthest first),
// the cells after it 5-9 (nearest first).
constexpr int DigitWeight(int offset) {
  int weight = 1;
  for (int i = offset < 0 ? offset + LineReach : offset + LineReach - 1; i > 0; --i) weight *= 3;
  return weight;
}

}  // namespace opponent
