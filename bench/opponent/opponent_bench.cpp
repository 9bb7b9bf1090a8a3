// The engine's time per move on the game's board, at each strength, over positions taken from
// games of the engine against itself at every stage from the opening to a crowded board; the
// nodes a second of the forced-win search; and the process's peak memory after all of it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "opponent/opponent.h"
#include "opponent/position.h"
#include "opponent/threat_search.h"

namespace {

using opponent::Board;
using opponent::Cell;
using opponent::Goal;
using opponent::Rules;
using opponent::Settings;

struct Sample {
  opponent::Board Board;
  Cell Side;
  opponent::Rules Rules;
};

// Plays games at strength 2 and keeps the position every seventh move.
std::vector<Sample> Samples() {
  std::vector<Sample> out;
  for (Goal goal : {Goal::FirstFive, Goal::Points}) {
    for (uint64_t game = 0; game < 4; ++game) {
      Board b;
      b.Set(15 + static_cast<int>(game), 11, Cell::Cross);
      b.Set(17, 12 + static_cast<int>(game % 2), Cell::Nought);
      Cell side = Cell::Cross;
      Rules rules{goal, 0, 0, 0};
      for (int ply = 0; ply < 70; ++ply) {
        Settings s;
        s.Strength = 2;
        s.Seed = game * 100 + static_cast<uint64_t>(ply);
        const auto m = opponent::ChooseMove(b, side, rules, s);
        if (!m) break;
        if (ply % 7 == 3) out.push_back({b, side, rules});
        b.Set(m->X, m->Y, side);
        side = side == Cell::Cross ? Cell::Nought : Cell::Cross;
      }
    }
  }
  return out;
}

const std::vector<Sample>& AllSamples() {
  static const std::vector<Sample> samples = Samples();
  return samples;
}

// One iteration chooses a move in every sample position; items are moves.
void BM_ChooseMove(benchmark::State& state) {
  const std::vector<Sample>& samples = AllSamples();
  Settings s;
  s.Strength = static_cast<int>(state.range(0));
  for (auto _ : state) {
    for (const Sample& sample : samples) {
      benchmark::DoNotOptimize(opponent::ChooseMove(sample.Board, sample.Side, sample.Rules, s));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(samples.size()));
  state.SetLabel(std::to_string(samples.size()) + " moves an iteration");
}
BENCHMARK(BM_ChooseMove)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The slowest single move of each strength over all the samples, with the game's own node
// budget: what the game's frame loop may have to wait for (the limit for strength 3 is 0.5 s).
void BM_SlowestMove(benchmark::State& state) {
  const std::vector<Sample>& samples = AllSamples();
  Settings s;
  s.Strength = static_cast<int>(state.range(0));
  double slowest = 0;
  for (auto _ : state) {
    for (const Sample& sample : samples) {
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(opponent::ChooseMove(sample.Board, sample.Side, sample.Rules, s));
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      slowest = std::max(slowest, took.count());
    }
  }
  state.counters["slowest_ms"] = slowest;
}
BENCHMARK(BM_SlowestMove)->Arg(3)->Iterations(3)->Unit(benchmark::kMillisecond);

// Strength 3 given a deadline of 1 s a move, as in tournament play: it deepens until then.
void BM_ChooseMoveOneSecond(benchmark::State& state) {
  const std::vector<Sample>& samples = AllSamples();
  for (auto _ : state) {
    const Sample& sample = samples[samples.size() / 2];
    Settings s;
    s.Limits.Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    benchmark::DoNotOptimize(opponent::ChooseMove(sample.Board, sample.Side, sample.Rules, s));
  }
}
BENCHMARK(BM_ChooseMoveOneSecond)->Iterations(3)->Unit(benchmark::kMillisecond);

// A deep forced-win search of each side in every sample; items are nodes.
void BM_ThreatSearchNodes(benchmark::State& state) {
  const std::vector<Sample>& samples = AllSamples();
  int64_t nodes = 0;
  for (auto _ : state) {
    for (const Sample& sample : samples) {
      opponent::Position p(sample.Board, sample.Rules, sample.Side == Cell::Nought ? 2 : 1);
      opponent::ThreatMemo memo;
      for (opponent::Side side : {1, 2}) {
        opponent::MoveBudget budget(200000, std::nullopt);
        opponent::WorkLimit limit(200000, budget);
        benchmark::DoNotOptimize(opponent::FindForcedWin(p, side, {8, true}, memo, limit));
        nodes += budget.Used();
      }
    }
  }
  state.SetItemsProcessed(nodes);
}
BENCHMARK(BM_ThreatSearchNodes)->Unit(benchmark::kMillisecond);

// Runs last: the most memory the process has held (the limit is 64 MB).
void BM_PeakMemory(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(state.iterations());
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_PeakMemory)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
