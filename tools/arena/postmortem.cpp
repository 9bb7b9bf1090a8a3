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
#include "tools/arena/sgf.h"

namespace {

using opponent::Cell;
using opponent::Position;
using opponent::Side;

struct Record {
  int Columns = 15, Rows = 15;
  std::string Black, White, Result;
  std::vector<opponent::Move> Moves;  // black first
  bool Fits = true;                   // the size and every move within the engine's boards
};

std::string Property(const std::string& game, const std::string& key) {
  const size_t at = game.find(key + "[");
  if (at == std::string::npos) return "";
  const size_t from = at + key.size() + 1;
  return game.substr(from, game.find(']', from) - from);
}

std::vector<Record> ReadGames(const std::string& text) {
  std::vector<Record> games;
  for (size_t start = text.find("(;"); start != std::string::npos;
       start = text.find("(;", start + 2)) {
    const size_t end = text.find(')', start);
    const std::string game = text.substr(start, end - start);
    Record r;
    const std::string size = Property(game, "SZ");
    if (std::sscanf(size.c_str(), "%d:%d", &r.Columns, &r.Rows) == 1) r.Rows = r.Columns;
    r.Black = Property(game, "PB");
    r.White = Property(game, "PW");
    r.Result = Property(game, "RE");
    bool& fits = r.Fits;
    fits = r.Columns >= 5 && r.Rows >= 5 && r.Columns <= 64 && r.Rows <= 64;
    for (size_t i = game.find(';', 1); fits && i != std::string::npos; i = game.find(';', i + 1)) {
      if (i + 5 < game.size() && (game[i + 1] == 'B' || game[i + 1] == 'W') && game[i + 2] == '[') {
        const opponent::Move m{arena::SgfIndex(game[i + 3]), arena::SgfIndex(game[i + 4])};
        fits = m.X >= 0 && m.Y >= 0 && m.X < r.Columns && m.Y < r.Rows;
        r.Moves.push_back(m);
      }
    }
    games.push_back(r);
  }
  return games;
}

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

Position At(const Record& r, size_t plies) {
  opponent::Board board(r.Columns, r.Rows);
  for (size_t i = 0; i < plies; ++i)
    board.Set(r.Moves[i].X, r.Moves[i].Y, i % 2 == 0 ? Cell::Cross : Cell::Nought);
  return Position(board, {}, plies % 2 == 0 ? 1 : 2);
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
  for (const Record& r : ReadGames(text.str())) {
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
      Position p = At(r, plies);
      how = ForcedWin(p, black ? 2 : 1, d);
      if (!how) continue;
      ply = plies;
      Position before = At(r, plies - 1);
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
