// A person at the keys against the computer as player 2, on the scripted machine.
#include "game/computer_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "game/main_loop.h"
#include "match/match_state.h"
#include "platform/key_bytes.h"
#include "platform/platform.h"
#include "platform/scripted/scripted.h"
#include "tests/match/match_fixture.h"

namespace {

constexpr uint8_t KeyEnter = keybyte::Enter;
constexpr uint8_t ScanRight = keybyte::Right, ScanLeft = keybyte::Left, ScanUp = keybyte::Up,
                  ScanDown = keybyte::Down;
constexpr uint64_t KeyCooldownFrames = 3;  // an extended key's code is read a pass later
// Where the meddling person keeps the pointer while the computer thinks: far from play.
constexpr int AsideCol = LastPlayColumn, AsideRow = LastPlayRow;

bool BoardEmpty() {
  for (int col = FirstPlayColumn; col <= LastPlayColumn; ++col)
    for (int row = FirstPlayRow; row <= LastPlayRow; ++row)
      if (MatchState.Board[col][row] != Empty) return false;
  return true;
}

struct Placed {
  int Col, Row;
  CellState Mark;
  bool operator==(const Placed& o) const { return Col == o.Col && Row == o.Row && Mark == o.Mark; }
  friend std::ostream& operator<<(std::ostream& out, const Placed& p) {
    return out << (p.Mark == Cross ? "x" : "o") << p.Col << "," << p.Row;
  }
};

// Player 1 plays with the arrows and Enter on the first empty cell of every other row;
// result screens are ended with a plain key. Optionally, while the computer is to move,
// the person presses Enter and holds a button with the pointer over an empty cell.
// The cursor cells and pointer positions, frame by frame, of one turn of the computer.
struct Glide {
  std::vector<std::pair<int, int>> Cursor;
  std::set<std::pair<int, int>> Pointer;
  Placed Mark{0, 0, Empty};
};

struct Person {
  bool Meddles = false;
  int QuitAfterMoves = -1;  // Esc and "k" in the computer's turn once this many marks are down
  std::vector<Glide> Glides;
  bool InComputerTurn = false;
  std::vector<Placed> Moves;
  std::vector<ShortText> Results;
  std::string Player2Name;      // as the play screen shows it
  std::string PictureAtResult;  // a PNG of the result screen, to look at
  int NoughtsWhileAsideEmpty = 0;
  int MostIdleInPlay = 0;  // the idle count's highest in play, results aside
  bool SaverStarted = false;
  uint64_t LastKeyFrame = 0;
  bool Started = false;  // the board of the last run is not this game's
  bool PressedThisTurn = false;
  CellState Seen[BoardColumns + 1][BoardRows + 1] = {};

  void Press(uint64_t frame, uint8_t key, bool extended) {
    extended ? scripted::PressExtended(key) : scripted::PressKey(key);
    LastKeyFrame = frame;
  }
  bool Ready(uint64_t frame) const {
    return scripted::KeysWaiting() == 0 && frame - LastKeyFrame >= KeyCooldownFrames;
  }
  void RecordMoves() {
    if (!Started) Started = BoardEmpty() && MatchState.CrossToMove;  // StartGame has run
    if (!Started) return;
    for (int col = FirstPlayColumn; col <= LastPlayColumn; ++col)
      for (int row = FirstPlayRow; row <= LastPlayRow; ++row) {
        const CellState now = MatchState.Board[col][row];
        if (Seen[col][row] == Empty && (now == Cross || now == Nought))
          Moves.push_back({col, row, now});
        Seen[col][row] = now;
      }
  }
  static bool Target(int& col, int& row) {
    for (row = FirstPlayRow + 5; row <= LastPlayRow - 2; row += 2)
      for (col = FirstPlayColumn + 2; col < LastPlayColumn; ++col)
        if (MatchState.Board[col][row] == Empty) return true;
    return false;
  }
  void PlayCross(uint64_t frame) {
    scripted::SetButtons(0);
    PressedThisTurn = false;
    int col = 0, row = 0;
    if (!Ready(frame) || !Target(col, row)) return;
    const int pointerCol = (MatchState.PointerX - 2) / 6, pointerRow = MatchState.PointerY / 6;
    if (pointerCol < col) return Press(frame, ScanRight, true);
    if (pointerCol > col) return Press(frame, ScanLeft, true);
    if (pointerRow < row) return Press(frame, ScanDown, true);
    if (pointerRow > row) return Press(frame, ScanUp, true);
    Press(frame, KeyEnter, false);
  }
  // Enter once, at the start of the turn, so that it is read before the computer places.
  void Meddle(uint64_t frame) {
    scripted::SetMouse(6 * AsideCol + 2, 6 * AsideRow);
    scripted::SetButtons(1);
    if (PressedThisTurn || !Ready(frame)) return;
    Press(frame, KeyEnter, false);
    PressedThisTurn = true;
  }
  void AskToQuit(uint64_t frame) {
    if (!Ready(frame)) return;
    Press(frame, MatchState.Message.Utf8() == "Lopetetaanko (K/E?)" ? 'k' : 27, false);
  }
  void RecordGlide() {
    if (!ComputerToMove() && !InComputerTurn) return;
    if (!InComputerTurn) Glides.emplace_back();
    Glide& glide = Glides.back();
    glide.Cursor.emplace_back(MatchState.CursorCol, MatchState.CursorRow);
    glide.Pointer.emplace(MatchState.PointerX, MatchState.PointerY);
    InComputerTurn = ComputerToMove();
    if (!InComputerTurn && !Moves.empty()) glide.Mark = Moves.back();
  }
  // The saver waits for the mouse: it is moved, so that the game can go on.
  void WatchIdleCount() {
    if (GameOver()) return;
    MostIdleInPlay = std::max<int>(MostIdleInPlay, MatchState.IdleCounter);
    if (MatchState.IdleCounter < 3000) return;
    SaverStarted = true;
    scripted::SetMouse(MatchState.PointerX + 6, MatchState.PointerY);
  }
  void operator()(uint64_t frame) {
    RecordMoves();
    if (!Started) return;
    WatchIdleCount();
    if (!Meddles) RecordGlide();
    Player2Name = MatchState.PlayerName[2].Utf8();
    if (GameOver()) {
      scripted::SetButtons(0);
      if (Results.empty() || Results.back().View() != MatchState.Message.View()) {
        Results.push_back(MatchState.Message);
        if (!PictureAtResult.empty()) scripted::SavePng(PictureAtResult);
      }
      if (Ready(frame)) Press(frame, 'x', false);
      return;
    }
    if (!ComputerToMove()) return PlayCross(frame);
    if (QuitAfterMoves >= 0 && static_cast<int>(Moves.size()) >= QuitAfterMoves)
      return AskToQuit(frame);
    if (!Meddles) return;
    if (MatchState.Board[AsideCol][AsideRow] == Empty) ++NoughtsWhileAsideEmpty;
    Meddle(frame);
  }
};

class ComputerPlayerTest : public MatchFixture {
 protected:
  void TearDown() override {
    SetComputerStrength(1, 0);
    SetComputerStrength(2, 0);
    MatchFixture::TearDown();
  }
  // A practice game, player 1 against the computer, from the same random numbers.
  std::shared_ptr<Person> PlayPractice(int strength, bool meddles,
                                       const std::string& typedName = "",
                                       const std::string& picture = "", int strength1 = 0,
                                       int quitAfterMoves = -1, int16_t pointLimit = 1) {
    MatchState.PlayerName[1] = ShortText(strength1 > 0 ? "" : "Aino");
    MatchState.PlayerName[2] = ShortText(typedName);
    ChooseMatch(2, pointLimit, 1);
    // Nothing of a run before this one may read as this game's moves or result.
    MatchState.Points[1] = MatchState.Points[2] = 0;
    MatchState.Message = ShortText();
    MatchState.CrossToMove = false;
    for (auto& column : MatchState.Board)
      for (CellState& cell : column) cell = Empty;
    SetComputerStrength(1, strength1);
    SetComputerStrength(2, strength);
    SeedRandom(7);
    auto person = std::make_shared<Person>();
    person->Meddles = meddles;
    person->PictureAtResult = picture;
    person->QuitAfterMoves = quitAfterMoves;
    scripted::OnEveryFrame([person](uint64_t frame) { (*person)(frame); });
    scripted::SetMouse(160, 100);
    PlayMatch();
    return person;
  }
};

TEST_F(ComputerPlayerTest, APracticeGameAgainstTheComputerRunsToItsResult) {
  struct Case {
    int Strength;
    std::string TypedName, NameInPlay;
  };
  for (const Case& c : {Case{1, "", "Kone"}, Case{2, "Ville", "Ville"}, Case{3, "", "Kone"}}) {
    SCOPED_TRACE("strength " + std::to_string(c.Strength));
    scripted::Reset();
    const std::string picture = "computer_result_" + std::to_string(c.Strength) + ".png";
    const auto person =
        PlayPractice(c.Strength, false, c.TypedName, (oldDirectory_ / picture).string());
    EXPECT_EQ(person->Player2Name, c.NameInPlay);
    ASSERT_EQ(person->Results.size(), 1u);
    const std::string result = person->Results[0].Utf8();
    EXPECT_TRUE(result == "Aino voitti pelin." || result == c.NameInPlay + " voitti pelin.")
        << result;
    EXPECT_EQ(MatchState.Wins[1] + MatchState.Wins[2], 1);
    // Strict turns: crosses and noughts alternate, the person first.
    ASSERT_GE(person->Moves.size(), 9u);
    for (std::size_t i = 0; i < person->Moves.size(); ++i)
      EXPECT_EQ(person->Moves[i].Mark, i % 2 == 0 ? Cross : Nought) << i;
    // The default name is the computer's for the match only.
    EXPECT_EQ(MatchState.PlayerName[2].Utf8(), c.TypedName);
  }
}

TEST_F(ComputerPlayerTest, TheSameRandomNumbersReplayTheSameGame) {
  const auto first = PlayPractice(2, false);
  scripted::Reset();
  const auto second = PlayPractice(2, false);
  EXPECT_EQ(first->Moves, second->Moves);
}

TEST_F(ComputerPlayerTest, EnterAndTheButtonPlaceNothingWhileTheComputerIsToMove) {
  const auto calm = PlayPractice(1, false);
  scripted::Reset();
  const auto meddling = PlayPractice(1, true);
  EXPECT_GT(meddling->NoughtsWhileAsideEmpty, 0);
  EXPECT_EQ(meddling->Moves, calm->Moves);
  EXPECT_EQ(MatchState.Board[AsideCol][AsideRow], Empty);
}

TEST_F(ComputerPlayerTest, TwoComputersPlayAGameByThemselvesUnderTheirOwnNames) {
  const auto person = PlayPractice(2, false, "", (oldDirectory_ / "computer_demo.png").string(), 1);
  ASSERT_EQ(person->Results.size(), 1u);
  const std::string result = person->Results[0].Utf8();
  EXPECT_TRUE(result == "Robo voitti pelin." || result == "Kone voitti pelin.") << result;
  ASSERT_GE(person->Moves.size(), 9u);
  for (std::size_t i = 0; i < person->Moves.size(); ++i)
    EXPECT_EQ(person->Moves[i].Mark, i % 2 == 0 ? Cross : Nought) << i;
}

TEST_F(ComputerPlayerTest, TheFrameGlidesToTheComputersCellWhileThePointerStays) {
  const auto person = PlayPractice(2, false);
  ASSERT_GE(person->Glides.size(), 4u);
  for (const Glide& glide : person->Glides) {
    if (glide.Mark.Mark == Empty) continue;  // the turn the game ended in
    SCOPED_TRACE(::testing::PrintToString(glide.Mark));
    EXPECT_EQ(glide.Mark.Mark, Nought);
    EXPECT_GE(glide.Cursor.size(), 10u) << "a glide over a few passes";
    EXPECT_EQ(glide.Cursor.back(), std::make_pair(glide.Mark.Col, glide.Mark.Row));
    EXPECT_EQ(glide.Pointer.size(), 1u) << "the pointer moved";
    int last = 1 << 20;
    for (const auto& [col, row] : glide.Cursor) {
      const int distance = std::max(std::abs(col - glide.Mark.Col), std::abs(row - glide.Mark.Row));
      EXPECT_LE(distance, last);
      last = distance;
    }
  }
}

TEST_F(ComputerPlayerTest, EscInTheComputersTurnAsksAndKEndsTheGameWithoutItsMove) {
  const auto person = PlayPractice(2, false, "", "", 0, 3);
  EXPECT_TRUE(MatchState.QuitRequested);
  EXPECT_EQ(person->Moves.size(), 3u);  // the computer's glide ended with the game
  EXPECT_EQ(MatchState.Wins[1] + MatchState.Wins[2], 0);
}

// Two computers in a point game to a full board: many more passes than the saver waits for,
// none of them with a key or the mouse. Every move counts as activity.
TEST_F(ComputerPlayerTest, TwoComputersPlayOnWithoutTheScreenSaver) {
  const auto person = PlayPractice(1, false, "", "", 1, -1, NoLimit);
  ASSERT_TRUE(MatchState.GridFull);
  ASSERT_GT(person->Moves.size() * 14, 3000u) << "the game was too short to tell";
  EXPECT_FALSE(person->SaverStarted);
  EXPECT_LE(person->MostIdleInPlay, 100) << "a move and its glide are a few dozen passes";
}

// The computer's turn on a position set by hand: passes until its mark is down.
class ComputerTurnTest : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    ChooseMatch(1, 5, 1);
    for (auto& column : MatchState.Board)
      for (CellState& cell : column) cell = Empty;
    MatchState.CrossToMove = false;  // the computer plays the noughts
    MatchState.QuitRequested = false;
    SetComputerStrength(2, 2);
    SeedRandom(3);
  }
  void TearDown() override {
    SetComputerStrength(2, 0);
    MatchFixture::TearDown();
  }
  static void Put(int x, int y, CellState mark) {
    MatchState.Board[FirstPlayColumn + x][FirstPlayRow + y] = mark;
  }
  // The cell of the play area where the computer's next mark goes; `meddle` runs after its
  // first pass, while the frame is on its way.
  static std::pair<int, int> NextMark(const std::function<void()>& meddle = [] {}) {
    for (int pass = 0; pass < 200; ++pass) {
      PlayComputerPass();
      if (pass == 0) meddle();
      if (MatchState.CrossToMove)
        return {MatchState.CursorCol - FirstPlayColumn, MatchState.CursorRow - FirstPlayRow};
    }
    return {-1, -1};
  }
};

// Both sides have a four; the computer is player 2. A point of its own wins only when it
// reaches the limit; short of it, the other side's five would come first and win: block.
TEST_F(ComputerTurnTest, NearTheLimitTheComputerCountsItsOwnPointsAsItsOwn) {
  struct Case {
    int Own, Other;  // the computer's points and the other side's, the limit 5
    std::pair<int, int> Mark;
  };
  const std::pair<int, int> ownFive{14, 5}, block{14, 10};
  for (const Case& c : {Case{4, 3, ownFive}, Case{3, 4, block}, Case{2, 2, ownFive}}) {
    SCOPED_TRACE(std::to_string(c.Own) + ":" + std::to_string(c.Other));
    for (auto& column : MatchState.Board)
      for (CellState& cell : column) cell = Empty;
    MatchState.CrossToMove = false;
    for (int x = 10; x <= 13; ++x) {
      Put(x, 5, Nought);
      Put(x, 10, Cross);
    }
    Put(9, 5, Cross);
    Put(9, 10, Nought);
    MatchState.Points[2] = static_cast<int16_t>(c.Own);
    MatchState.Points[1] = static_cast<int16_t>(c.Other);
    EXPECT_EQ(NextMark(), c.Mark);
  }
}

// A four of the other side appears while the frame glides to the planned cell: the plan
// was made on another picture, and the computer blocks instead.
TEST_F(ComputerTurnTest, APlanMadeOnAnotherPictureIsDropped) {
  Put(16, 12, Cross);
  const auto planned = NextMark();
  ASSERT_NE(planned, std::make_pair(-1, -1));
  // The same turn again, with the four put down after the first pass.
  Put(planned.first, planned.second, Empty);
  MatchState.CrossToMove = false;
  const auto answered = NextMark([] {
    for (int x = 2; x <= 5; ++x) Put(x, 20, Cross);
    Put(1, 20, Nought);
  });
  EXPECT_EQ(answered, std::make_pair(6, 20));
}

// Kone 3 plays as strength 3 plays: on a position where strength 3 wins by fours, which
// strength 2 does not see, the game's computer makes one of strength 3's moves.
TEST_F(ComputerTurnTest, KoneThreePlaysWithStrengthThreesSettings) {
  ChooseMatch(2, 1, 1);  // a practice game: the first five wins
  const std::vector<std::string> art = {"..OOO...", ".OXXXXO.", "..X...O.", ".X.OOXX.", "..OXO...",
                                        "....OXX.", "....XO..", "...O....", "........", ".....X.."};
  opponent::Board board;
  for (size_t y = 0; y < art.size(); ++y)
    for (size_t x = 0; x < art[y].size(); ++x) {
      if (art[y][x] == '.') continue;
      const CellState mark = art[y][x] == 'X' ? Cross : Nought;
      Put(9 + static_cast<int>(x), 7 + static_cast<int>(y), mark);
      board.Set(9 + static_cast<int>(x), 7 + static_cast<int>(y),
                static_cast<opponent::Cell>(mark));
    }
  // The moves each strength makes here with any of a few seeds; none of them in common.
  std::set<std::pair<int, int>> moves[4];
  for (int strength : {2, 3})
    for (uint64_t seed = 0; seed < 16; ++seed) {
      opponent::Settings s;
      s.Strength = strength;
      s.Seed = seed * 7919;
      const auto m = opponent::ChooseMove(board, opponent::Cell::Cross, opponent::Rules{}, s);
      ASSERT_TRUE(m.has_value());
      moves[strength].emplace(m->X, m->Y);
    }
  for (const auto& m : moves[3])
    ASSERT_EQ(moves[2].count(m), 0u) << "the position does not tell the strengths apart";
  SetComputerStrength(2, 0);
  SetComputerStrength(1, 3);
  MatchState.CrossToMove = true;
  std::pair<int, int> mark{-1, -1};
  for (int pass = 0; pass < 200 && MatchState.CrossToMove; ++pass) {
    PlayComputerPass();
    mark = {MatchState.CursorCol - FirstPlayColumn, MatchState.CursorRow - FirstPlayRow};
  }
  SetComputerStrength(1, 0);
  EXPECT_EQ(moves[3].count(mark), 1u) << mark.first << "," << mark.second;
}

}  // namespace
