// arena: plays the engine against reference players and against itself, from varied openings
// of four stones, each opening once with either side, and prints wins, losses, draws, points and
// the engine's time per move.
//   arena [--games N] [--strength S] [--against NAME] [--goal practice|points] [--seed X]
//         [--show-losses 1] [--engine PROGRAM] [--turn-ms MS] [--grace-ms G] [--board WxH]
//         [--record FILE]
// A NAME or --engine with a slash is a program speaking the tournament protocol (such as
// build/pbrain-kivirivi), run for each game with MS for each move (default 1000); a move
// later than MS + G (default 200) loses the game. --record writes every game to FILE as SGF,
// the engine named "engine" (tools/arena/postmortem reads it).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tools/arena/program_player.h"
#include "tools/arena/reference_players.h"
#include "tools/arena/sgf.h"

namespace {

using arena::Game;
using arena::Player;
using opponent::Cell;
using opponent::Goal;

struct Options {
  int Games = 40;
  int Strength = 3;
  std::string Against = "all";
  std::string Goal = "both";
  uint64_t Seed = 1;
  bool ShowLosses = false;
  std::string Engine;  // a program in place of the engine in this process
  int TurnMs = 1000;
  int GraceMs = 200;  // beside the turn, before a program's move counts as late
  int Columns = opponent::GameColumns, Rows = opponent::GameRows;
  std::string Record;  // an SGF file that gets every game
};

struct Tally {
  int Wins = 0, Losses = 0, Draws = 0, PointsFor = 0, PointsAgainst = 0, Illegal = 0;
  std::vector<double> MoveMs;
};

bool TouchesOwn(const Game& game, const opponent::Move& m) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (game.Board.Inside(m.X + dx, m.Y + dy) && game.Board.At(m.X + dx, m.Y + dy) == game.ToMove)
        return true;
    }
  }
  return false;
}

// Four stones, cross and nought in turn, within two cells of the centre; no stone touches one
// of its own, so that neither side starts with a ready two.
void PlayOpening(Game& game, std::mt19937_64& rng, std::vector<opponent::Move>& moves) {
  for (int placed = 0; placed < 4;) {
    const opponent::Move m{game.Board.Columns / 2 - 2 + static_cast<int>(rng() % 5),
                           game.Board.Rows / 2 - 2 + static_cast<int>(rng() % 5)};
    if (!arena::Legal(game, m) || TouchesOwn(game, m)) continue;
    arena::Place(game, m);
    moves.push_back(m);
    ++placed;
  }
}

// The board of a lost game, the marks numbered in the order they were played (last two digits).
void ShowGame(const Game& game, const std::vector<opponent::Move>& moves, Cell engineSide) {
  std::vector<int> order(game.Board.Cells.size(), -1);
  for (size_t i = 0; i < moves.size(); ++i)
    order[static_cast<size_t>(moves[i].Y * game.Board.Columns + moves[i].X)] = static_cast<int>(i);
  std::printf("lost as %s:\n", engineSide == Cell::Cross ? "X" : "O");
  for (int y = 0; y < game.Board.Rows; ++y) {
    for (int x = 0; x < game.Board.Columns; ++x) {
      const Cell c = game.Board.At(x, y);
      const int i = order[static_cast<size_t>(y * game.Board.Columns + x)];
      const char mark = c == Cell::Cross    ? 'X'
                        : c == Cell::Nought ? 'O'
                        : c == Cell::Spent  ? '#'
                                            : '.';
      if (i < 0 || c == Cell::Empty) {
        std::printf("  %c", mark);
      } else {
        std::printf("%c%02d", mark, i % 100);
      }
    }
    std::printf("\n");
  }
}

// One game in SGF: cross plays first, as black; the winner as B+ or W+, a draw as 0.
void RecordGame(const std::string& path, const Game& game, const std::vector<opponent::Move>& moves,
                Cell engineSide) {
  FILE* f = std::fopen(path.c_str(), "a");
  if (!f) return;
  const char* black = engineSide == Cell::Cross ? "engine" : "other";
  const char* white = engineSide == Cell::Cross ? "other" : "engine";
  const char* result = game.Winner == Cell::Cross    ? "B+1"
                       : game.Winner == Cell::Nought ? "W+1"
                                                     : "0";
  std::fprintf(f, "(;FF[4]GM[4]SZ[%d:%d]PB[%s]PW[%s]RE[%s]\n", game.Board.Columns, game.Board.Rows,
               black, white, result);
  for (size_t i = 0; i < moves.size(); ++i)
    std::fprintf(f, ";%c[%c%c]", i % 2 == 0 ? 'B' : 'W', arena::SgfLetter(moves[i].X),
                 arena::SgfLetter(moves[i].Y));
  std::fprintf(f, ")\n\n");
  std::fclose(f);
}

void PlayGame(Player& engine, Player& other, Cell engineSide, Goal goal, uint64_t seed,
              const Options& o, Tally& t) {
  const bool show = o.ShowLosses;
  Game game = arena::NewGame(o.Columns, o.Rows, goal, goal == Goal::Points ? 5 : 0);
  engine.NewGame();
  other.NewGame();
  std::mt19937_64 rng(seed);
  std::vector<opponent::Move> moves;
  PlayOpening(game, rng, moves);
  for (int ply = 0; !game.Over; ++ply) {
    const bool engineMoves = game.ToMove == engineSide;
    const auto start = std::chrono::steady_clock::now();
    const auto move =
        (engineMoves ? engine : other).Choose(game, seed * 1000 + static_cast<uint64_t>(ply));
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (engineMoves) t.MoveMs.push_back(ms);
    if (!move || !arena::Legal(game, *move)) {
      // A player without a legal move on a board that is not full loses the game.
      ++t.Illegal;
      game.Over = true;
      game.Winner =
          engineMoves ? (engineSide == Cell::Cross ? Cell::Nought : Cell::Cross) : engineSide;
      break;
    }
    arena::Place(game, *move);
    moves.push_back(*move);
  }
  const int mine = engineSide == Cell::Cross ? 0 : 1;
  t.PointsFor += game.Points[mine];
  t.PointsAgainst += game.Points[1 - mine];
  if (!o.Record.empty()) RecordGame(o.Record, game, moves, engineSide);
  if (game.Winner == engineSide) {
    ++t.Wins;
  } else if (game.Winner == Cell::Empty) {
    ++t.Draws;
  } else {
    ++t.Losses;
    if (show) ShowGame(game, moves, engineSide);
  }
}

void Report(const std::string& name, const char* goal, const Tally& t) {
  std::vector<double> ms = t.MoveMs;
  std::sort(ms.begin(), ms.end());
  const double median = ms.empty() ? 0 : ms[ms.size() / 2];
  const double worst = ms.empty() ? 0 : ms.back();
  const int games = t.Wins + t.Losses + t.Draws;
  std::printf("| %-14s | %-8s | %5d | %4d | %6d | %5d | %5.1f %% | %3d:%-3d | %8.2f | %8.2f |%s\n",
              name.c_str(), goal, games, t.Wins, t.Losses, t.Draws,
              games ? 100.0 * t.Wins / games : 0.0, t.PointsFor, t.PointsAgainst, median, worst,
              t.Illegal ? " illegal, late or missing moves!" : "");
  std::fflush(stdout);
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--games") {
      o.Games = std::max(2, std::atoi(value.c_str()));
    } else if (key == "--strength") {
      o.Strength = std::atoi(value.c_str());
    } else if (key == "--against") {
      o.Against = value;
    } else if (key == "--goal") {
      o.Goal = value;
    } else if (key == "--show-losses") {
      o.ShowLosses = value == "1";
    } else if (key == "--engine") {
      o.Engine = value;
    } else if (key == "--turn-ms") {
      o.TurnMs = std::max(1, std::atoi(value.c_str()));
    } else if (key == "--grace-ms") {
      o.GraceMs = std::max(0, std::atoi(value.c_str()));
    } else if (key == "--board") {
      if (std::sscanf(value.c_str(), "%dx%d", &o.Columns, &o.Rows) != 2) o.Rows = o.Columns;
      if (o.Columns < 5 || o.Rows < 5 || o.Columns > 64 || o.Rows > 64) {
        std::fprintf(stderr, "arena: boards from 5x5 to 64x64\n");
        std::exit(2);
      }
    } else if (key == "--record") {
      o.Record = value;
    } else if (key == "--seed") {
      o.Seed = std::strtoull(value.c_str(), nullptr, 10);
    } else {
      std::fprintf(stderr, "arena: unknown option %s\n", key.c_str());
      std::exit(2);
    }
  }
  return o;
}

std::unique_ptr<Player> Opponent(const std::string& name, const Options& o) {
  if (name.find('/') != std::string::npos) return arena::ProgramPlayer(name, o.TurnMs, o.GraceMs);
  if (name == "random") return arena::RandomPlayer();
  if (name == "greedy") return arena::GreedyPlayer();
  if (name == "threat") return arena::ThreatAwarePlayer();
  if (name == "engine1") return arena::EnginePlayer(1);
  if (name == "engine2") return arena::EnginePlayer(2);
  if (name == "engine3") return arena::EnginePlayer(3);
  std::fprintf(stderr, "arena: unknown player %s\n", name.c_str());
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  std::vector<std::string> names = {"random", "greedy", "threat", "engine1", "engine2"};
  if (o.Against != "all") names = {o.Against};
  std::vector<std::pair<Goal, const char*>> goals = {{Goal::FirstFive, "practice"},
                                                     {Goal::Points, "points 5"}};
  if (o.Goal == "practice") goals.pop_back();
  if (o.Goal == "points") goals.erase(goals.begin());
  auto engine = o.Engine.empty() ? arena::EnginePlayer(o.Strength)
                                 : arena::ProgramPlayer(o.Engine, o.TurnMs, o.GraceMs);
  std::printf("%s, %d games a row (each opening with either side), %dx%d\n", engine->Name().c_str(),
              o.Games, o.Columns, o.Rows);
  std::printf(
      "| against        | game     | games | wins | losses | draws | won     | points  | ms median "
      "| ms max |\n");
  for (const std::string& name : names) {
    auto other = Opponent(name, o);
    for (const auto& [goal, label] : goals) {
      Tally t;
      for (int g = 0; g < o.Games; ++g) {
        const uint64_t opening = o.Seed * 100003 + static_cast<uint64_t>(g / 2);
        PlayGame(*engine, *other, g % 2 == 0 ? Cell::Cross : Cell::Nought, goal, opening, o, t);
      }
      Report(other->Name(), label, t);
    }
  }
  engine->NewGame();  // the last game's program ends
  return 0;
}
