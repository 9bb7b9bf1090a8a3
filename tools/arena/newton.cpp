/*
 * Gaussian elimination without pivoting, then back substitution from the last row up; h is a copy
 * because elimination overwrites it, and positive definiteness keeps the pivots above zero.
 */
#include "tools/arena/newton.h"

#include <cstddef>

namespace arena {

void SolveNewtonStep(std::vector<double> h, std::vector<double>& g) {
  const size_t n = g.size();
  for (size_t c = 0; c < n; ++c) {
    for (size_t r = c + 1; r < n; ++r) {
      const double f = h[r * n + c] / h[c * n + c];
      for (size_t k = c; k < n; ++k) h[r * n + k] -= f * h[c * n + k];
      g[r] -= f * g[c];
    }
  }
  for (size_t c = n; c-- > 0;) {
    for (size_t k = c + 1; k < n; ++k) g[c] -= h[c * n + k] * g[k];
    g[c] /= h[c * n + c];
  }
}

}  // namespace arena
