#include "opponent/line_patterns.h"

namespace opponent {

namespace {

int Digit(int code, int offset) { return code / DigitWeight(offset) % 3; }

}  // namespace

LinePatterns::LinePatterns(Goal goal) : goal_(goal) {
  for (int code = 0; code < LineCodes; ++code) shapes_[code] = Compute(code);
}

bool LinePatterns::MakesFive(int code) const {
  int run = 1;
  for (int k = -1; k >= -LineReach && Digit(code, k) == 1; --k) ++run;
  for (int k = 1; k <= LineReach && Digit(code, k) == 1; ++k) ++run;
  return goal_ == Goal::ExactFive ? run == 5 : run >= 5;
}

// A shape is defined by what one more own stone on the line can make of it, so each code
// is computed from codes with one more own digit (memoised; the recursion is at most ten deep).
Shape LinePatterns::Compute(int code) {
  if (known_[code]) return shapes_[code];
  Shape shape = Shape::None;
  if (MakesFive(code)) {
    shape = Shape::Five;
  } else {
    int fives = 0;
    Shape bestChild = Shape::None;
    for (int k = -LineReach; k <= LineReach; ++k) {
      if (k == 0 || Digit(code, k) != 0) continue;
      const int child = code + DigitWeight(k);
      if (MakesFive(child)) {
        ++fives;
      } else {
        const Shape s = Compute(child);
        if (s > bestChild) bestChild = s;
      }
    }
    if (fives >= 2) {
      shape = Shape::OpenFour;
    } else if (fives == 1) {
      shape = Shape::Four;
    } else if (bestChild == Shape::OpenFour) {
      shape = Shape::OpenThree;
    } else if (bestChild == Shape::Four) {
      shape = Shape::Three;
    } else if (bestChild == Shape::OpenThree) {
      shape = Shape::OpenTwo;
    } else if (bestChild == Shape::Three) {
      shape = Shape::Two;
    }
  }
  known_[code] = true;
  shapes_[code] = shape;
  return shape;
}

const LinePatterns& PatternsFor(Goal goal) {
  static const LinePatterns firstFive(Goal::FirstFive);
  static const LinePatterns exactFive(Goal::ExactFive);
  // In a point game a line of six or more scores too, as in the first-five game.
  return goal == Goal::ExactFive ? exactFive : firstFive;
}

}  // namespace opponent
