// arena: plays the engine against reference players and against itself, from varied openings
// of four stones, each opening once with either side, and prints wins, losses, draws, points and
// the engine's time per move.
//   arena [--games N] [--strength S] [--against NAME] [--goal practice|points] [--seed X]
//         [--show-losses 1] [--engine PROGRAM] [--turn-ms MS] [--grace-ms G] [--board WxH]
// A NAME or --engine with a slash is a program speaking the tournament protocol (such as
// build/pbrain-kivirivi), run for each game with MS for each move (default 1000); a move
// later than MS + G (default 200) loses the game.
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

namespace {

using arena::Game;
using arena::Player;
using opponent::Cell;
using opponent::Goal;

struct Options {
  int games = 40;
  int strength = 3;
  std::string against = "all";
  std::string goal = "both";
  uint64_t seed = 1;
  bool showLosses = false;
  std::string engine;  // a program in place of the engine in this process
  int turnMs = 1000;
  int graceMs = 200;  // beside the turn, before a program's move counts as late
  int columns = opponent::GameColumns, rows = opponent::GameRows;
};

struct Tally {
  int wins = 0, losses = 0, draws = 0, pointsFor = 0, pointsAgainst = 0, illegal = 0;
  std::vector<double> moveMs;
};

bool TouchesOwn(const Game& game, const opponent::Move& m) {
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (game.board.Inside(m.X + dx, m.Y + dy) && game.board.At(m.X + dx, m.Y + dy) == game.toMove)
        return true;
    }
  }
  return false;
}

// Four stones, cross and nought in turn, within two cells of the centre; no stone touches one
// of its own, so that neither side starts with a ready two.
void PlayOpening(Game& game, std::mt19937_64& rng) {
  for (int placed = 0; placed < 4;) {
    const opponent::Move m{game.board.Columns / 2 - 2 + static_cast<int>(rng() % 5),
                           game.board.Rows / 2 - 2 + static_cast<int>(rng() % 5)};
    if (!arena::Legal(game, m) || TouchesOwn(game, m)) continue;
    arena::Place(game, m);
    ++placed;
  }
}

// The board of a lost game, the marks numbered in the order they were played (last two digits).
void ShowGame(const Game& game, const std::vector<opponent::Move>& moves, Cell engineSide) {
  std::vector<int> order(game.board.Cells.size(), -1);
  for (size_t i = 0; i < moves.size(); ++i)
    order[static_cast<size_t>(moves[i].Y * game.board.Columns + moves[i].X)] = static_cast<int>(i);
  std::printf("lost as %s:\n", engineSide == Cell::Cross ? "X" : "O");
  for (int y = 0; y < game.board.Rows; ++y) {
    for (int x = 0; x < game.board.Columns; ++x) {
      const Cell c = game.board.At(x, y);
      const int i = order[static_cast<size_t>(y * game.board.Columns + x)];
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

void PlayGame(Player& engine, Player& other, Cell engineSide, Goal goal, uint64_t seed,
              const Options& o, Tally& t) {
  const bool show = o.showLosses;
  Game game = arena::NewGame(o.columns, o.rows, goal, goal == Goal::Points ? 5 : 0);
  engine.NewGame();
  other.NewGame();
  std::mt19937_64 rng(seed);
  PlayOpening(game, rng);
  std::vector<opponent::Move> moves;
  for (int ply = 0; !game.over; ++ply) {
    const bool engineMoves = game.toMove == engineSide;
    const auto start = std::chrono::steady_clock::now();
    const auto move =
        (engineMoves ? engine : other).Choose(game, seed * 1000 + static_cast<uint64_t>(ply));
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (engineMoves) t.moveMs.push_back(ms);
    if (!move || !arena::Legal(game, *move)) {
      // A player without a legal move on a board that is not full loses the game.
      ++t.illegal;
      game.over = true;
      game.winner =
          engineMoves ? (engineSide == Cell::Cross ? Cell::Nought : Cell::Cross) : engineSide;
      break;
    }
    arena::Place(game, *move);
    moves.push_back(*move);
  }
  const int mine = engineSide == Cell::Cross ? 0 : 1;
  t.pointsFor += game.points[mine];
  t.pointsAgainst += game.points[1 - mine];
  if (game.winner == engineSide) {
    ++t.wins;
  } else if (game.winner == Cell::Empty) {
    ++t.draws;
  } else {
    ++t.losses;
    if (show) ShowGame(game, moves, engineSide);
  }
}

void Report(const std::string& name, const char* goal, const Tally& t) {
  std::vector<double> ms = t.moveMs;
  std::sort(ms.begin(), ms.end());
  const double median = ms.empty() ? 0 : ms[ms.size() / 2];
  const double worst = ms.empty() ? 0 : ms.back();
  const int games = t.wins + t.losses + t.draws;
  std::printf("| %-14s | %-8s | %5d | %4d | %6d | %5d | %5.1f %% | %3d:%-3d | %8.2f | %8.2f |%s\n",
              name.c_str(), goal, games, t.wins, t.losses, t.draws,
              games ? 100.0 * t.wins / games : 0.0, t.pointsFor, t.pointsAgainst, median, worst,
              t.illegal ? " illegal, late or missing moves!" : "");
  std::fflush(stdout);
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i], value = argv[i + 1];
    if (key == "--games") {
      o.games = std::max(2, std::atoi(value.c_str()));
    } else if (key == "--strength") {
      o.strength = std::atoi(value.c_str());
    } else if (key == "--against") {
      o.against = value;
    } else if (key == "--goal") {
      o.goal = value;
    } else if (key == "--show-losses") {
      o.showLosses = value == "1";
    } else if (key == "--engine") {
      o.engine = value;
    } else if (key == "--turn-ms") {
      o.turnMs = std::max(1, std::atoi(value.c_str()));
    } else if (key == "--grace-ms") {
      o.graceMs = std::max(0, std::atoi(value.c_str()));
    } else if (key == "--board") {
      if (std::sscanf(value.c_str(), "%dx%d", &o.columns, &o.rows) != 2) o.rows = o.columns;
      if (o.columns < 5 || o.rows < 5 || o.columns > 64 || o.rows > 64) {
        std::fprintf(stderr, "arena: boards from 5x5 to 64x64\n");
        std::exit(2);
      }
    } else if (key == "--seed") {
      o.seed = std::strtoull(value.c_str(), nullptr, 10);
    } else {
      std::fprintf(stderr, "arena: unknown option %s\n", key.c_str());
      std::exit(2);
    }
  }
  return o;
}

std::unique_ptr<Player> Opponent(const std::string& name, const Options& o) {
  if (name.find('/') != std::string::npos) return arena::ProgramPlayer(name, o.turnMs, o.graceMs);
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
  if (o.against != "all") names = {o.against};
  std::vector<std::pair<Goal, const char*>> goals = {{Goal::FirstFive, "practice"},
                                                     {Goal::Points, "points 5"}};
  if (o.goal == "practice") goals.pop_back();
  if (o.goal == "points") goals.erase(goals.begin());
  auto engine = o.engine.empty() ? arena::EnginePlayer(o.strength)
                                 : arena::ProgramPlayer(o.engine, o.turnMs, o.graceMs);
  std::printf("%s, %d games a row (each opening with either side), %dx%d\n", engine->Name().c_str(),
              o.games, o.columns, o.rows);
  std::printf(
      "| against        | game     | games | wins | losses | draws | won     | points  | ms median "
      "| ms max |\n");
  for (const std::string& name : names) {
    auto other = Opponent(name, o);
    for (const auto& [goal, label] : goals) {
      Tally t;
      for (int g = 0; g < o.games; ++g) {
        const uint64_t opening = o.seed * 100003 + static_cast<uint64_t>(g / 2);
        PlayGame(*engine, *other, g % 2 == 0 ? Cell::Cross : Cell::Nought, goal, opening, o, t);
      }
      Report(other->Name(), label, t);
    }
  }
  engine->NewGame();  // the last game's program ends
  return 0;
}
