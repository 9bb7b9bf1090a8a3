/*
 * Turns SGF text into records and replays a record up to a chosen ply. ReadWonGames passes each
 * file's text to ReadGames, then keeps the decided games that fit, once per move sequence. At
 * rebuilds a position from such a record by setting its first stones on an empty board.
 */
#include "tools/arena/game_records.h"

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "tools/arena/sgf.h"

namespace arena {

namespace {

// An absent key gives an empty text, so a game without SZ keeps the default 15 by 15.
std::string Property(const std::string& game, const std::string& key) {
  const size_t at = game.find(key + "[");
  if (at == std::string::npos) return "";
  const size_t from = at + key.size() + 1;
  return game.substr(from, game.find(']', from) - from);
}

}  // namespace

std::vector<Record> ReadGames(const std::string& text) {
  std::vector<Record> games;
  for (size_t start = text.find("(;"); start != std::string::npos;
       start = text.find("(;", start + 2)) {
    const size_t end = text.find(')', start);
    const std::string game = text.substr(start, end - start);
    Record r;
    const std::string size = Property(game, "SZ");
    // A single number means a square board: "19" reads one value, and Rows becomes 19 too.
    if (std::sscanf(size.c_str(), "%d:%d", &r.Columns, &r.Rows) == 1) r.Rows = r.Columns;
    r.Black = Property(game, "PB");
    r.White = Property(game, "PW");
    r.Result = Property(game, "RE");
    bool& fits = r.Fits;
    fits = r.Columns >= 5 && r.Rows >= 5 && r.Columns <= 64 && r.Rows <= 64;
    // The first move off the board ends the loop but is still stored, so check Fits before using
    // Moves.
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

std::vector<Record> ReadWonGames(const std::vector<std::string>& paths) {
  std::vector<Record> games;
  std::set<std::vector<int>> seen;
  for (const std::string& path : paths) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    for (Record& r : ReadGames(text.str())) {
      if (!r.Fits || r.Result.empty() || (r.Result[0] != 'B' && r.Result[0] != 'W')) continue;
      // Coordinates below 64 make each cell's number unique: X 3, Y 2 gives 131.
      std::vector<int> key;
      for (const opponent::Move& m : r.Moves) key.push_back(m.Y * 64 + m.X);
      if (seen.insert(key).second) games.push_back(std::move(r));
    }
  }
  return games;
}

// Colours follow the index, not the record's B or W; plies must not exceed the number of moves.
opponent::Position At(const Record& r, size_t plies) {
  opponent::Board board(r.Columns, r.Rows);
  for (size_t i = 0; i < plies; ++i)
    board.Set(r.Moves[i].X, r.Moves[i].Y,
              i % 2 == 0 ? opponent::Cell::Cross : opponent::Cell::Nought);
  return opponent::Position(board, {}, plies % 2 == 0 ? 1 : 2);
}

}  // namespace arena
