// The step of Newton's method that the fitting tools share: solves h d = g for a positive
// definite h (n by n, row by row), leaving d in g.
#pragma once

#include <vector>

namespace arena {

void SolveNewtonStep(std::vector<double> h, std::vector<double>& g);

}  // namespace arena
