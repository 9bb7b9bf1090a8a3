// postmortem: reads first-five games (SGF, as c-gomoku-cli and the arena write them) and, for each
// game the named player lost, looks with a deep search of forced wins (no clock) for the first
// position in which the winner had one, and sorts the loss by what the loser could do one move
// before:
//   defence  a move existed after which the winner had no forced win (missed defence)
//   attack   the loser had a forced win of its own there (missed attack)
//   position each of its 24 best-ranked moves left a forced win (lost earlier, by position)
//   none     no forced win was found before the last move
//   postmortem FILE.sgf PLAYER [--vcf N] [--vct N] [--nodes N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "opponent/move_values.h"
#include "opponent/position.h"
#include "opponent/threat_search.h"
#include "tools/arena/game_records.h"
#include "tools/arena/sgf.h"

namespace {

using opponent::Position;
using opponent::Side;

struct Depths {
  int Vcf = 40, Vct = 10;
  int64_t Nodes = 20000000;
};

// The side to move's forced win: 'F' by fours, 'T' by threes and fours, 0 for none found.
char ForcedWin(Position& p, Side side, const Depths& d) {
  opponent::MoveBudget budget(d.Nodes * 2, std::nullopt);
  opponent::ThreatMemo memo;
  opponent::WorkLimit fours(d.Nodes, budget);
  if (FindForcedWin(p, side, {d.Vcf, false}, memo, fours)) return 'F';
  opponent::WorkLimit threes(d.Nodes, budget);
  if (FindForcedWin(p, side, {d.Vct, true}, memo, threes)) return 'T';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "postmortem FILE.sgf PLAYER [--vcf N] [--vct N] [--nodes N]\n");
    return 2;
  }
  Depths d;
  for (int i = 3; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--vcf")) d.Vcf = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--vct")) d.Vct = std::atoi(argv[i + 1]);
    if (!std::strcmp(argv[i], "--nodes")) d.Nodes = std::atoll(argv[i + 1]);
  }
  std::ifstream in(argv[1]);
  std::stringstream text;
  text << in.rdbuf();
  const std::string player = argv[2];
  int counts[4] = {};
  const char* names[4] = {"defence", "attack", "position", "none"};
  int number = 0, leftOut = 0;
  for (const arena::Record& r : arena::ReadGames(text.str())) {
    ++number;
    // A game the engine's boards cannot hold is left out, not read past its board.
    if (!r.Fits) {
      std::fprintf(stderr, "postmortem: game %d left out: a size or move off the board\n", number);
      ++leftOut;
      continue;
    }
    const bool black = r.Black == player;
    if (!black && r.White != player) continue;
    // A loss: the result names the other colour.
    if (r.Result.empty() || (r.Result[0] == 'B') == black || r.Result[0] == '0') continue;
    const size_t own = black ? 0 : 1;  // parity of the loser's plies
    int kind = 3;
    size_t ply = 0;
    char how = 0;
    // The first position after a move of the loser in which the winner has a forced win.
    for (size_t plies = 4; plies < r.Moves.size(); ++plies) {
      if ((plies - 1) % 2 != own) continue;
      Position p = arena::At(r, plies);
      how = ForcedWin(p, black ? 2 : 1, d);
      if (!how) continue;
      ply = plies;
      Position before = arena::At(r, plies - 1);
      const Side me = black ? 1 : 2;
      if (ForcedWin(before, me, d)) {
        kind = 1;
      } else {
        kind = 2;
        std::vector<int> scratch;
        std::vector<opponent::RankedMove> ranked;
        opponent::RankMoves(before, me, 24, scratch, ranked);
        for (const auto& m : ranked) {
          before.Play(m.Cell, me);
          const bool lost = ForcedWin(before, black ? 2 : 1, d) != 0;
          before.Undo();
          if (!lost) {
            kind = 0;
            const opponent::Move mv = before.MoveOf(m.Cell);
            const opponent::Move played = r.Moves[ply - 1];
            std::printf("game %d: defence, ply %zu of %zu (%c%c) lets it win by %s; %c%c holds\n",
                        number, ply, r.Moves.size(), arena::SgfLetter(played.X),
                        arena::SgfLetter(played.Y), how == 'F' ? "fours" : "threes",
                        arena::SgfLetter(mv.X), arena::SgfLetter(mv.Y));
            break;
          }
        }
      }
      break;
    }
    if (kind != 0)
      std::printf("game %d: %s (first forced win after ply %zu of %zu%s)\n", number, names[kind],
                  ply, r.Moves.size(),
                  how == 'F' ? ", by fours"
                  : how      ? ", by threes"
                             : "");
    ++counts[kind];
  }
  std::printf("defence %d, attack %d, position %d, none %d, left out %d\n", counts[0], counts[1],
              counts[2], counts[3], leftOut);
  return 0;
}
