#include "rules/point_rule.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A grid drawn as text: '.' empty, 'x' cross, 'o' nought, '#' spent.
struct Picture {
  int Columns = 0, Rows = 0;
  std::vector<uint8_t> Cells;
  explicit Picture(const std::vector<std::string>& lines)
      : Columns(static_cast<int>(lines[0].size())), Rows(static_cast<int>(lines.size())) {
    for (const std::string& line : lines)
      for (char c : line)
        Cells.push_back(c == 'x'   ? rules::Cross
                        : c == 'o' ? rules::Nought
                        : c == '#' ? rules::Spent
                                   : rules::Empty);
  }
  rules::GridView View() { return {Columns, Rows, Cells.data()}; }
  std::vector<std::string> Text() const {
    std::vector<std::string> lines(static_cast<size_t>(Rows));
    for (int i = 0; i < Columns * Rows; ++i)
      lines[static_cast<size_t>(i / Columns)] += ".xo#"[Cells[static_cast<size_t>(i)]];
    return lines;
  }
};

struct RuleCase {
  const char* Name;
  std::vector<std::string> Before;
  rules::Cell Player;
  std::vector<rules::Five> Fives;  // in the order they are scored
  std::vector<std::string> After;
};
// The case's name, not its bytes, in the listed test name.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.Name; }

const RuleCase Cases[] = {
    {"six across: the leftmost five",
     {"......", "xxxxxx", "......"},
     rules::Cross,
     {{0, 1, 1, 0}},
     {"......", "#####x", "......"}},
    {"the other side's five stays", {"ooooo", "xxxx."}, rules::Cross, {}, {"ooooo", "xxxx."}},
    {"five down on a non-square grid",
     {"..o", "..o", "..o", "..o", "..o", "..."},
     rules::Nought,
     {{2, 0, 0, 1}},
     {"..#", "..#", "..#", "..#", "..#", "..."}},
    {"across before down through a shared mark",
     {"xxxxx", "x....", "x....", "x....", "x...."},
     rules::Cross,
     {{0, 0, 1, 0}},
     {"#####", "x....", "x....", "x....", "x...."}},
    {"down before up-right through a shared mark",
     {"x...x", "x..x.", "x.x..", "xx...", "x....", "....."},
     rules::Cross,
     {{0, 0, 0, 1}},
     {"#...x", "#..x.", "#.x..", "#x...", "#....", "....."}},
    {"down-right before up-right through a shared mark",
     {"x...x", ".x.x.", "..x..", ".x.x.", "x...x"},
     rules::Cross,
     {{0, 0, 1, 1}},
     {"#...x", ".#.x.", "..#..", ".x.#.", "x...#"}},
    {"two separate fives in row order",
     {".....", "ooooo", ".....", "ooooo"},
     rules::Nought,
     {{0, 1, 1, 0}, {0, 3, 1, 0}},
     {".....", "#####", ".....", "#####"}},
    {"up-right from the bottom row",
     {"....x", "...x.", "..x..", ".x...", "x...."},
     rules::Cross,
     {{0, 4, 1, -1}},
     {"....#", "...#.", "..#..", ".#...", "#...."}},
    {"a spent cell breaks a line", {"xx#xxx"}, rules::Cross, {}, {"xx#xxx"}},
    {"four at the edge is no five", {"..xxxx"}, rules::Cross, {}, {"..xxxx"}},
};

class PointRule : public testing::TestWithParam<RuleCase> {};

TEST_P(PointRule, ScoresTheFivesInTheGamesOrderAndSpendsTheirCells) {
  const RuleCase& c = GetParam();
  Picture grid(c.Before);
  std::vector<rules::Five> seen;
  const int scored =
      rules::ScoreFives(grid.View(), c.Player, [&](const rules::Five& f) { seen.push_back(f); });
  EXPECT_EQ(scored, static_cast<int>(c.Fives.size()));
  ASSERT_EQ(seen.size(), c.Fives.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].Col, c.Fives[i].Col) << i;
    EXPECT_EQ(seen[i].Row, c.Fives[i].Row) << i;
    EXPECT_EQ(seen[i].ColStep, c.Fives[i].ColStep) << i;
    EXPECT_EQ(seen[i].RowStep, c.Fives[i].RowStep) << i;
  }
  EXPECT_EQ(grid.Text(), c.After);
}

INSTANTIATE_TEST_SUITE_P(Cases, PointRule, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<RuleCase>& info) {
                           std::string name;
                           for (const char* p = info.param.Name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

}  // namespace
