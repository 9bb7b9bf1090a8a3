// fit_leaf: fits the weights of the engine's leaf features (opponent/leaf_value.h) to the results
// of recorded games, by logistic regression of "the side to move won" on the features of every
// quiet position (no five to make for either side) from the sixth ply on. Each player's own
// strength is fitted beside them, so that the weights say what the position is worth whoever
// plays it. Prints the weights in thousandths, as opponent/leaf_value.cpp holds them.
//   fit_leaf GAMES.sgf...
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "opponent/leaf_value.h"
#include "tools/arena/game_records.h"
#include "tools/arena/newton.h"

namespace {

struct Sample {
  std::vector<double> X;
  bool Won;
  bool Held;  // kept out of the fit, to measure it
};

// Newton's method on the mean log-loss with a small ridge, which also settles the players'
// strengths (they only ever appear as differences).
std::vector<double> Fit(const std::vector<Sample>& samples, size_t n) {
  std::vector<double> w(n, 0.0);
  constexpr double Ridge = 1e-3;
  for (int iteration = 0; iteration < 30; ++iteration) {
    std::vector<double> g(n, 0.0), h(n * n, 0.0);
    double count = 0;
    for (const Sample& s : samples) {
      if (s.Held) continue;
      double z = 0;
      for (size_t i = 0; i < n; ++i) z += w[i] * s.X[i];
      const double p = 1 / (1 + std::exp(-z)), q = p * (1 - p);
      for (size_t i = 0; i < n; ++i) {
        if (s.X[i] == 0) continue;
        g[i] += (p - s.Won) * s.X[i];
        for (size_t j = 0; j < n; ++j) h[i * n + j] += q * s.X[i] * s.X[j];
      }
      ++count;
    }
    for (size_t i = 0; i < n; ++i) {
      g[i] = g[i] / count + Ridge * w[i];
      for (size_t j = 0; j < n; ++j) h[i * n + j] = h[i * n + j] / count + (i == j ? Ridge : 0);
    }
    arena::SolveNewtonStep(std::move(h), g);
    for (size_t i = 0; i < n; ++i) w[i] -= g[i];
  }
  return w;
}

double LogLoss(const std::vector<Sample>& samples, const std::vector<double>& w, bool held) {
  double sum = 0, count = 0;
  for (const Sample& s : samples) {
    if (s.Held != held) continue;
    double z = 0;
    for (size_t i = 0; i < w.size(); ++i) z += w[i] * s.X[i];
    const double p = std::min(std::max(1 / (1 + std::exp(-z)), 1e-9), 1 - 1e-9);
    sum -= s.Won ? std::log(p) : std::log(1 - p);
    ++count;
  }
  return count > 0 ? sum / count : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "fit_leaf GAMES.sgf...\n");
    return 2;
  }
  const std::vector<arena::Record> games =
      arena::ReadWonGames(std::vector<std::string>(argv + 1, argv + argc));
  // Players are numbered as they come.
  std::map<std::string, size_t> players;
  struct Ply {
    const arena::Record* Game;
    size_t Plies;  // the position after this many moves
  };
  std::vector<Ply> positions;
  for (const arena::Record& r : games) {
    players.emplace(r.Black, players.size());
    players.emplace(r.White, players.size());
    for (size_t plies = 6; plies + 1 < r.Moves.size(); ++plies) positions.push_back({&r, plies});
  }
  // Features, then: a constant, black to move, the plies (in hundreds), one strength a player.
  const size_t base = opponent::LeafFeatureCount;
  const size_t n = base + 3 + players.size();
  std::vector<Sample> samples;
  std::vector<int> cells;
  size_t number = 0;
  const arena::Record* last = nullptr;
  for (const Ply& at : positions) {
    if (at.Game != last) ++number;
    last = at.Game;
    opponent::Position p = arena::At(*at.Game, at.Plies);
    const opponent::Side side = at.Plies % 2 == 0 ? 1 : 2;
    int fives[1];
    if (p.FiveCells(side, fives, 1) > 0 || p.FiveCells(opponent::Other(side), fives, 1) > 0)
      continue;
    p.Candidates(cells);
    opponent::LeafFeatures features;
    opponent::LeafFacts facts;
    opponent::MeasureLeaf(p, side, cells, features, facts);
    Sample s;
    s.X.assign(n, 0.0);
    for (size_t i = 0; i < base; ++i) s.X[i] = features[i];
    s.X[base] = 1;
    s.X[base + 1] = side == 1;
    s.X[base + 2] = static_cast<double>(at.Plies) / 100;
    const bool blackMoves = side == 1;
    const std::string& mover = blackMoves ? at.Game->Black : at.Game->White;
    const std::string& waiter = blackMoves ? at.Game->White : at.Game->Black;
    s.X[base + 3 + players[mover]] += 1;
    s.X[base + 3 + players[waiter]] -= 1;
    s.Won = (at.Game->Result[0] == 'B') == blackMoves;
    s.Held = number % 5 == 0;
    samples.push_back(std::move(s));
  }
  const std::vector<double> w = Fit(samples, n);
  std::printf("%zu games, %zu positions; log-loss fitted %.4f, held out (every fifth game) %.4f\n",
              games.size(), samples.size(), LogLoss(samples, w, false), LogLoss(samples, w, true));
  for (size_t i = 0; i < base; ++i) {
    std::printf("%ld,%s", std::lround(w[i] * 1000),
                i + 1 == base                           ? "\n"
                : (i + 1) % opponent::SideFeatures == 0 ? "\n"
                                                        : " ");
  }
  for (const auto& [name, index] : players)
    std::printf("strength of %s: %.3f\n", name.c_str(), w[base + 3 + index]);
  return 0;
}
