/*
 * Four players of rising skill that pick a move from the position they are given. The random,
 * greedy and threat-aware ones take their candidates from NearbyEmpty; the last two rate a cell by
 * reading its four lines as if a mark already stood there, once for each side. The threat-aware
 * player also plays out its best candidates with a reply and a follow-up. The engine player only
 * hands the position to opponent::ChooseMove. None of them carries anything over from one move to
 * the next.
 */
#include "tools/arena/reference_players.h"

#include <algorithm>
#include <random>
#include <vector>

namespace arena {

namespace {

constexpr int Steps[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};

bool NearMark(const Board& b, int x, int y) {
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      if (!b.Inside(x + dx, y + dy)) continue;
      const Cell c = b.At(x + dx, y + dy);
      if (c == Cell::Cross || c == Cell::Nought) return true;
    }
  }
  return false;
}

// Empty cells within two steps of a mark, row by row. Spent cells do not count as marks; when no
// mark is near any empty cell, as on an empty board, all empty cells are returned, so the result
// is empty only when the board has none left.
std::vector<Move> NearbyEmpty(const Board& b) {
  std::vector<Move> out, all;
  for (int y = 0; y < b.Rows; ++y) {
    for (int x = 0; x < b.Columns; ++x) {
      if (b.At(x, y) != Cell::Empty) continue;
      all.push_back({x, y});
      if (NearMark(b, x, y)) out.push_back({x, y});
    }
  }
  return out.empty() ? all : out;
}

Cell Opposite(Cell side) { return side == Cell::Cross ? Cell::Nought : Cell::Cross; }

// The line through (x, y) in one direction as if `side` stood there: 0 empty, 1 own,
// 2 blocked, offsets -5 to 5.
struct Line {
  int V[11];
  int At(int k) const { return V[k + 5]; }
};

// The centre is read as own whatever the board holds, so a cell can be rated before it is played.
// Cells off the board, spent cells and the other side's marks all read as blocked.
Line ReadLine(const Board& b, int x, int y, const int* step, Cell side) {
  Line l{};
  for (int k = -5; k <= 5; ++k) {
    const int cx = x + k * step[0], cy = y + k * step[1];
    if (k == 0) {
      l.V[5] = 1;
    } else if (!b.Inside(cx, cy)) {
      l.V[k + 5] = 2;
    } else {
      const Cell c = b.At(cx, cy);
      l.V[k + 5] = c == Cell::Empty ? 0 : c == side ? 1 : 2;
    }
  }
  return l;
}

class RandomMover : public Player {
 public:
  std::string Name() const override { return "random"; }
  std::optional<Move> Choose(const Game& game, uint64_t seed) override {
    const std::vector<Move> cells = NearbyEmpty(game.Board);
    if (cells.empty()) return std::nullopt;
    std::mt19937_64 rng(seed);
    return cells[rng() % cells.size()];
  }
};

// Unbroken runs only: the length through the cell and how many of its two ends are open.
int RunValue(const Board& b, int x, int y, Cell side) {
  // Indexed by run length, then by open ends: a run of three is worth 40 with both ends open, 10
  // with one and 0 with none.
  static constexpr int Values[6][3] = {{0, 0, 0},    {0, 1, 2},      {0, 10, 40},
                                       {0, 60, 400}, {0, 500, 5000}, {100000, 100000, 100000}};
  int total = 0;
  for (const auto& s : Steps) {
    const Line l = ReadLine(b, x, y, s, side);
    int back = 0, ahead = 0;
    while (back < 4 && l.At(-back - 1) == 1) ++back;
    while (ahead < 4 && l.At(ahead + 1) == 1) ++ahead;
    // Each count stops at 4, which keeps the end cells read below within offsets -5 to 5. The run
    // can therefore reach 9 and is cut to 5 to stay in the table.
    const int run = std::min(back + ahead + 1, 5);
    const int open = (l.At(-back - 1) == 0) + (l.At(ahead + 1) == 0);
    total += Values[run][run == 5 ? 0 : open];
  }
  return total;
}

class GreedyMover : public Player {
 public:
  std::string Name() const override { return "greedy"; }
  std::optional<Move> Choose(const Game& game, uint64_t seed) override {
    const std::vector<Move> cells = NearbyEmpty(game.Board);
    if (cells.empty()) return std::nullopt;
    std::mt19937_64 rng(seed);
    Move best = cells.front();
    int bestValue = -1;
    for (const Move& m : cells) {
      // Making outweighs blocking 10 to 9, so an own five at 1000000 beats stopping one at 900000.
      // The random 0 to 4 settles ties and can also turn near ones, such as 10 against 9.
      const int value = RunValue(game.Board, m.X, m.Y, game.ToMove) * 10 +
                        RunValue(game.Board, m.X, m.Y, Opposite(game.ToMove)) * 9 +
                        static_cast<int>(rng() % 5);
      if (value > bestValue) {
        bestValue = value;
        best = m;
      }
    }
    return best;
  }
};

// What one line makes: a five, the cells that would complete a five, and the windows that
// hold an open three, a three or twos.
struct LineThreats {
  bool Five = false;
  int FourCells = 0;
  bool OpenThree = false, Three = false, OpenTwo = false, Two = false;
};

LineThreats ReadThreats(const Line& l) {
  LineThreats t;
  int back = 0, ahead = 0;
  while (back < 5 && l.At(-back - 1) == 1) ++back;
  while (ahead < 5 && l.At(ahead + 1) == 1) ++ahead;
  // Longer runs count as a five too; the game's goal is not looked at here.
  if (back + ahead + 1 >= 5) {
    t.Five = true;
    return t;
  }
  bool completes[11] = {};
  for (int start = -4; start <= 0; ++start) {  // five-cell windows holding the cell
    int own = 0, empty = 0, gap = 0;
    for (int k = start; k < start + 5; ++k) {
      own += l.At(k) == 1;
      if (l.At(k) == 0) {
        ++empty;
        gap = k;
      }
    }
    // Marked by cell and not by window, because two windows can share a gap: with own marks at
    // offsets -1, 0, 1, 3 and 4, the windows from -1 and from 0 both need cell 2, which counts
    // once. Four in a row with both ends empty gives two cells.
    if (own == 4 && empty == 1) completes[gap + 5] = true;
    if (own == 3 && empty == 2) t.Three = true;
    if (own == 2 && empty == 3) t.Two = true;
  }
  for (bool c : completes) t.FourCells += c;
  // The four inner cells always include the centre. In _XXX__ the ends are empty and the inside
  // holds three own and one empty, so the next mark can make a four with two completing cells.
  for (int start = -4; start <= -1; ++start) {  // six-cell windows with both ends empty
    if (l.At(start) != 0 || l.At(start + 5) != 0) continue;
    int own = 0, empty = 0;
    for (int k = start + 1; k < start + 5; ++k) {
      own += l.At(k) == 1;
      empty += l.At(k) == 0;
    }
    if (own == 3 && empty == 1) t.OpenThree = true;
    if (own == 2 && empty == 2) t.OpenTwo = true;
  }
  return t;
}

// Each line adds only its strongest threat, as the branches run from strong to weak; a five on any
// line settles the value at once.
int ThreatValue(const Board& b, int x, int y, Cell side) {
  int value = 0, fours = 0, openThrees = 0;
  for (const auto& s : Steps) {
    const LineThreats t = ReadThreats(ReadLine(b, x, y, s, side));
    if (t.Five) return 1000000;
    // Two completing cells cannot both be blocked by one mark, hence the large step from 1200 to
    // 50000.
    if (t.FourCells >= 2) {
      value += 50000;
    } else if (t.FourCells == 1) {
      value += 1200;
      ++fours;
    } else if (t.OpenThree) {
      value += 1000;
      ++openThrees;
    } else if (t.Three) {
      value += 120;
    } else if (t.OpenTwo) {
      value += 90;
    } else if (t.Two) {
      value += 15;
    }
  }
  // Pairs across different lines earn a bonus: a four and an open three make 1200 + 1000 + 20000 =
  // 22200, two open threes 2000 + 8000 = 10000.
  if (fours >= 2 || (fours == 1 && openThrees >= 1)) value += 20000;
  if (openThrees >= 2) value += 8000;
  return value;
}

struct Scored {
  int Value;
  opponent::Move Move;
};

std::vector<Scored> RankCells(const Board& b, Cell side) {
  std::vector<Scored> out;
  for (const Move& m : NearbyEmpty(b)) {
    out.push_back(
        {ThreatValue(b, m.X, m.Y, side) + ThreatValue(b, m.X, m.Y, Opposite(side)) * 9 / 10, m});
  }
  // The stable sort leaves equal cells in row order, so the ranking is the same each time for the
  // same position.
  std::stable_sort(out.begin(), out.end(),
                   [](const Scored& a, const Scored& c) { return a.Value > c.Value; });
  return out;
}

class ThreatAwareMover : public Player {
 public:
  std::string Name() const override { return "threat-aware"; }
  std::optional<Move> Choose(const Game& game, uint64_t) override {
    const Cell me = game.ToMove, them = Opposite(me);
    std::vector<Scored> ranked = RankCells(game.Board, me);
    if (ranked.empty()) return std::nullopt;
    // Each candidate costs two more full rankings of the board, so only the first six are looked
    // into.
    if (ranked.size() > 6) ranked.resize(6);
    Board board = game.Board;
    Move best = ranked.front().Move;
    int bestValue = -2000000000;
    for (const Scored& s : ranked) {
      // An own five ends the search even from a lower rank, which can happen when a block worth
      // 900000 also builds threats.
      if (ThreatValue(board, s.Move.X, s.Move.Y, me) >= 1000000) return s.Move;
      // The trial marks go on one shared copy of the board and must be taken off again, here and
      // for the reply, or the next candidate would be judged on the wrong position.
      board.Set(s.Move.X, s.Move.Y, me);
      // The answer the other side would choose, and what it leaves for me.
      const std::vector<Scored> replies = RankCells(board, them);
      // Stands as it is only when the candidate fills the last empty cell and no reply exists.
      int value = s.Value;
      if (!replies.empty()) {
        const Move r = replies.front().Move;
        const int threat = ThreatValue(board, r.X, r.Y, them);
        board.Set(r.X, r.Y, them);
        const std::vector<Scored> mine = RankCells(board, me);
        board.Set(r.X, r.Y, Cell::Empty);
        // The candidate's own rating counts a quarter, less what the reply makes for the other
        // side, plus what the best follow-up makes. A rating of 4000, a reply of 1200 and a
        // follow-up of 1000 give 1000 - 1200 + 1000 = 800.
        value =
            s.Value / 4 - threat +
            (mine.empty() ? 0 : ThreatValue(board, mine.front().Move.X, mine.front().Move.Y, me));
        // A reply that makes five overrides the sum. The value still lies above the starting
        // bestValue, so a move is chosen even when every candidate loses.
        if (threat >= 1000000) value = -1000000;
      }
      board.Set(s.Move.X, s.Move.Y, Cell::Empty);
      if (value > bestValue) {
        bestValue = value;
        best = s.Move;
      }
    }
    return best;
  }
};

class EngineMover : public Player {
 public:
  explicit EngineMover(int strength) : strength_(strength) {}
  std::string Name() const override { return "engine " + std::to_string(strength_); }
  std::optional<Move> Choose(const Game& game, uint64_t seed) override {
    opponent::Settings settings;
    settings.Strength = strength_;
    settings.Seed = seed;
    // The rules are built anew for each move, because the points in them are given as own and
    // other for the side to move.
    return opponent::ChooseMove(game.Board, game.ToMove, RulesFor(game), settings);
  }

 private:
  int strength_;
};

}  // namespace

std::unique_ptr<Player> RandomPlayer() { return std::make_unique<RandomMover>(); }
std::unique_ptr<Player> GreedyPlayer() { return std::make_unique<GreedyMover>(); }
std::unique_ptr<Player> ThreatAwarePlayer() { return std::make_unique<ThreatAwareMover>(); }
std::unique_ptr<Player> EnginePlayer(int strength) {
  return std::make_unique<EngineMover>(strength);
}

}  // namespace arena
