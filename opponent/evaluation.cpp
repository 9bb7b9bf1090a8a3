#include "opponent/evaluation.h"

#include <algorithm>

namespace opponent {

namespace {

// What one direction of a cell is worth to the side that could play there, by shape.
constexpr int ShapeWorth[] = {0, 2, 12, 20, 120, 140, 2000, 0};

struct Tally {
  int Worth = 0;    // shapes of every cell, summed
  int Best = 0;     // the best cell's worth
  int Fives = 0;    // cells that make a five: fours on the board
  int Fours = 0;    // cells that make a four or more: threes on the board
  int Winning = 0;  // cells that win by force unless answered
  int Doubles = 0;  // cells that make two open threes
};

void Count(const Position& p, Side side, int cell, Tally& t) {
  int worth = 0, fours = 0, threes = 0;
  bool five = false, openFour = false;
  for (int d = 0; d < Directions; ++d) {
    const Shape s = p.ShapeAt(side, cell, d);
    five = five || s == Shape::Five;
    openFour = openFour || s == Shape::OpenFour;
    fours += s == Shape::Four || s == Shape::OpenFour;
    threes += s == Shape::OpenThree;
    worth += ShapeWorth[static_cast<int>(s)];
  }
  if (five) {
    ++t.Fives;
    return;
  }
  if (openFour || fours >= 2 || (fours == 1 && threes >= 1)) {
    ++t.Winning;
    worth += 3000;
  } else if (threes >= 2) {
    ++t.Doubles;
    worth += 800;
  }
  t.Fours += fours > 0;
  t.Worth += worth;
  t.Best = std::max(t.Best, worth);
}

}  // namespace

bool WinningCell(const Position& p, Side side, int cell) {
  int fours = 0, threes = 0;
  for (int d = 0; d < Directions; ++d) {
    const Shape s = p.ShapeAt(side, cell, d);
    if (s >= Shape::OpenFour) return true;
    fours += s == Shape::Four;
    threes += s == Shape::OpenThree;
  }
  return fours >= 2 || (fours == 1 && threes >= 1);
}

int Evaluate(const Position& p, Side side, const std::vector<int>& cells) {
  const Side other = Other(side);
  Tally mine, theirs;
  for (int c : cells) {
    Count(p, side, c, mine);
    Count(p, other, c, theirs);
  }
  const bool points = p.GoalOf() == Goal::Points;
  int score = 0;
  // The side to move plays its threat first: a winning cell it has all but wins unless the
  // other side can answer with a four; the other side's threats it must answer, and two
  // cells that make two open threes leave it more than one answer can stop.
  if (mine.Fives > 0) {
    if (!points) return WinScore / 2;
    score += PointValue;
  } else if (theirs.Fives >= 2) {
    if (!points) return -WinScore / 2;
    score -= PointValue;
  } else if (theirs.Fives == 0 && mine.Winning > 0 && theirs.Fours == 0) {
    if (!points) return WinScore / 4;
    score += PointValue * 3 / 4;
  } else {
    if (mine.Winning > 0) score += 2500;
    if (mine.Doubles > 0 && theirs.Winning == 0) score += 1500;
    if (theirs.Winning > 0 && mine.Fours == 0) score -= 400 + 300 * std::min(theirs.Winning, 4);
    if (theirs.Doubles > 1) score -= 300;
  }
  score += (mine.Worth - theirs.Worth) / 4 + mine.Best - theirs.Best / 2;
  if (points) score += (p.Points(side) - p.Points(other)) * PointValue;
  return score;
}

}  // namespace opponent
