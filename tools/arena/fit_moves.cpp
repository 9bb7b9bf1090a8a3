// fit_moves: fits the weights of the engine's move features (opponent/move_values.h) to the moves
// that one player chose in recorded games, by a conditional logit of "this candidate was played"
// over the candidates of every position from the sixth ply on in which neither side can make a
// five (the ranking never decides those). Every fifth game is held out, to report how well the
// fitted weights and the engine's own table predict the moves there. Prints the weights in
// hundredths, as opponent/move_values.cpp holds them.
//   fit_moves PLAYER GAMES.sgf...
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "opponent/move_values.h"
#include "tools/arena/game_records.h"
#include "tools/arena/newton.h"

namespace {

constexpr size_t N = opponent::MoveFeatureCount;
using Features = std::array<int8_t, N>;

// One position: the candidates with any feature, in board order, and how many had none (each
// of those scores 0 whatever the weights, so a count stands for them).
struct Choice {
  std::vector<Features> Options;
  size_t Played = 0;    // index into Options
  int Blank = 0;        // candidates without a feature, the played one not among them
  int BlankBefore = 0;  // of those, the ones before the played move in board order
  bool Held = false;    // kept out of the fit, to measure it
};

double Score(const std::vector<double>& w, const Features& f) {
  double z = 0;
  for (size_t i = 0; i < N; ++i) z += w[i] * f[i];
  return z;
}

// Newton's method on the mean log-loss with a small ridge. A step is cut to a unit of length:
// a shape that is always played when it can be (an open four) would otherwise send its weight
// off in the first steps.
std::vector<double> Fit(const std::vector<Choice>& choices) {
  std::vector<double> w(N, 0.0);
  constexpr double Ridge = 1e-4;
  for (int iteration = 0; iteration < 40; ++iteration) {
    std::vector<double> g(N, 0.0), h(N * N, 0.0), p;
    double count = 0;
    for (const Choice& c : choices) {
      if (c.Held) continue;
      p.resize(c.Options.size());
      double top = 0;  // the blank candidates' score
      for (size_t k = 0; k < p.size(); ++k) top = std::max(top, p[k] = Score(w, c.Options[k]));
      double sum = c.Blank * std::exp(-top);
      for (double& v : p) sum += v = std::exp(v - top);
      std::array<double, N> mean{};
      std::vector<double> square(N * N, 0.0);
      for (size_t k = 0; k < p.size(); ++k) {
        const Features& f = c.Options[k];
        const double q = p[k] / sum;
        for (size_t i = 0; i < N; ++i) {
          if (f[i] == 0) continue;
          mean[i] += q * f[i];
          for (size_t j = 0; j < N; ++j) square[i * N + j] += q * f[i] * f[j];
        }
      }
      const Features& played = c.Options[c.Played];
      for (size_t i = 0; i < N; ++i) {
        g[i] += mean[i] - played[i];
        for (size_t j = 0; j < N; ++j) h[i * N + j] += square[i * N + j] - mean[i] * mean[j];
      }
      ++count;
    }
    for (size_t i = 0; i < N; ++i) {
      g[i] = g[i] / count + Ridge * w[i];
      for (size_t j = 0; j < N; ++j) h[i * N + j] = h[i * N + j] / count + (i == j ? Ridge : 0);
    }
    arena::SolveNewtonStep(std::move(h), g);
    double length = 0;
    for (double d : g) length += d * d;
    const double scale = std::min(1.0, 1 / std::sqrt(length));
    for (size_t i = 0; i < N; ++i) w[i] -= scale * g[i];
  }
  return w;
}

// On the held-out games: the mean log-loss, and how often the played move ranks first, in the
// first 8 (the tree's width) and the first 12 (the root's).
void Report(const char* what, const std::vector<Choice>& choices, const std::vector<double>& w) {
  double loss = 0, count = 0, first = 0, eight = 0, twelve = 0;
  for (const Choice& c : choices) {
    if (!c.Held) continue;
    const double mine = Score(w, c.Options[c.Played]);
    double top = 0, sum = 0;
    int above = mine < 0 ? c.Blank : mine == 0 ? c.BlankBefore : 0;
    for (size_t k = 0; k < c.Options.size(); ++k) {
      const double s = Score(w, c.Options[k]);
      above += s > mine || (s == mine && k < c.Played);
      top = std::max(top, s);
    }
    sum = c.Blank * std::exp(-top);
    for (const Features& f : c.Options) sum += std::exp(Score(w, f) - top);
    loss += std::log(sum) - (mine - top);
    ++count;
    first += above < 1;
    eight += above < 8;
    twelve += above < 12;
  }
  if (count == 0) {
    std::printf("%s: no game held out\n", what);
    return;
  }
  std::printf(
      "%s: log-loss %.4f; the move played first %.1f %%, in the first 8 %.1f %%, in the "
      "first 12 %.1f %%\n",
      what, loss / count, 100 * first / count, 100 * eight / count, 100 * twelve / count);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "fit_moves PLAYER GAMES.sgf...\n");
    return 2;
  }
  const std::string player = argv[1];
  const std::vector<arena::Record> games =
      arena::ReadWonGames(std::vector<std::string>(argv + 2, argv + argc));
  std::vector<Choice> choices;
  std::vector<int> cells;
  size_t number = 0;
  for (const arena::Record& r : games) {
    ++number;
    for (size_t plies = 6; plies + 1 < r.Moves.size(); ++plies) {
      const opponent::Side side = plies % 2 == 0 ? 1 : 2;
      if ((side == 1 ? r.Black : r.White) != player) continue;
      const opponent::Position p = arena::At(r, plies);
      int fives[1];
      if (p.FiveCells(side, fives, 1) > 0 || p.FiveCells(opponent::Other(side), fives, 1) > 0)
        continue;
      p.Candidates(cells);
      const int played = p.CellOf(r.Moves[plies].X, r.Moves[plies].Y);
      if (std::find(cells.begin(), cells.end(), played) == cells.end()) continue;
      Choice c;
      c.Held = number % 5 == 0;
      bool before = true;
      for (int cell : cells) {
        opponent::MoveFeatures measured;
        opponent::MeasureMove(p, side, cell, measured);
        Features f;
        std::transform(measured.begin(), measured.end(), f.begin(),
                       [](int v) { return static_cast<int8_t>(v); });
        if (cell == played) {
          before = false;
          c.Played = c.Options.size();
          c.Options.push_back(f);
        } else if (std::all_of(f.begin(), f.end(), [](int8_t v) { return v == 0; })) {
          ++c.Blank;
          c.BlankBefore += before;
        } else {
          c.Options.push_back(f);
        }
      }
      choices.push_back(std::move(c));
    }
  }
  if (std::all_of(choices.begin(), choices.end(), [](const Choice& c) { return c.Held; })) {
    std::fprintf(stderr, "no move of %s to fit in the records\n", player.c_str());
    return 1;
  }
  const std::vector<double> w = Fit(choices);
  std::printf("%zu games, %zu moves of %s; held out (every fifth game):\n", games.size(),
              choices.size(), player.c_str());
  Report("  fitted", choices, w);
  std::vector<double> table;
  for (int weight : opponent::MoveWeights) table.push_back(weight / 100.0);
  Report("  the engine's table", choices, table);
  for (size_t i = 0; i < N; ++i)
    std::printf("%ld,%s", std::lround(w[i] * 100),
                (i + 1) % opponent::MoveSideFeatures ? " " : "\n");
  return 0;
}
