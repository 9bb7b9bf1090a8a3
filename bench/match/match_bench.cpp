// The cost of one pass of play and of the scan for fives that every pass makes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>

#include "config/config.h"
#include "game/main_loop.h"
#include "graphics/colours.h"
#include "graphics/surface.h"
#include "graphics/text.h"
#include "match/match_state.h"
#include "match/scoring.h"
#include "platform/scripted/scripted.h"
#include "play_screen/play_screen.h"
#include "pointer/mouse.h"

namespace {

uint8_t BackPlane[PlaneSize];

// Crosses and noughts in runs of at most two: no five anywhere, however full.
void FillRows(int rows) {
  for (auto& column : MatchState.Board)
    for (CellState& cell : column) cell = Empty;
  for (int row = FirstPlayRow; row < FirstPlayRow + rows; ++row)
    for (int col = FirstPlayColumn; col <= LastPlayColumn; ++col)
      MatchState.Board[col][row] = (col + 2 * row) % 4 < 2 ? Cross : Nought;
}

// A game in progress on the scripted machine, without picture files.
void PrepareMatch() {
  scripted::Reset();
  scripted::SetFrameLimit(std::numeric_limits<uint64_t>::max());
  InitGraphics();
  InitText();
  SetVideoMode(GraphicsMode);
  BackScreen = BackPlane;
  Configuration = ConfigurationRecord{};
  Configuration.Sound = ShortText("2");
  SetStartValues();
  MatchState.PointerVisible = true;
  MatchState.GameType = 1;
  MatchState.PointLimit = 5;
  MatchState.WinsNeeded = 1;
  MatchState.PlayerColour[1] = Player1Colour;
  MatchState.PlayerColour[2] = Player2Colour;
  MatchState.CrossToMove = true;
  for (auto& column : PointerBitmap)
    for (uint8_t& p : column) p = 250;
  DrawGrid(BackScreen);
  CopySurface(BackScreen, VisibleScreen);
  SaveMessageBar();
  scripted::SetMouse(160, 100);
}

void ScoreFivesOn(benchmark::State& state) {
  PrepareMatch();
  FillRows(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ScoreFives();
    benchmark::DoNotOptimize(MatchState.Points);
  }
}
BENCHMARK(ScoreFivesOn)->Arg(0)->Arg(12)->Arg(24)->ArgName("filled_rows");

// One pass of play with the pointer over a half-full board, the score pulsing; the
// virtual retrace costs no waiting. A still mouse would start the saver at 3000 passes.
void OnePassOfPlay(benchmark::State& state) {
  PrepareMatch();
  FillRows(12);
  for (auto _ : state) {
    MatchState.IdleCounter = 0;
    PlayPass();
  }
}
BENCHMARK(OnePassOfPlay);

}  // namespace

BENCHMARK_MAIN();
