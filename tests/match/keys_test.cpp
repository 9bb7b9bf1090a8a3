#include <gtest/gtest.h>

#include <algorithm>

#include "game/main_loop.h"
#include "match/game_flow.h"
#include "platform/scripted/scripted.h"
#include "pointer/pointer.h"
#include "tests/match/match_fixture.h"

namespace {

constexpr uint8_t Extended = 0;  // marks a scan code in the key tables

struct Key {
  uint8_t Byte;
  uint8_t ScanCode;  // with Byte == Extended
};
constexpr Key Char(char c) { return {static_cast<uint8_t>(c), 0}; }
constexpr Key Scan(uint8_t code) { return {Extended, code}; }

void Press(Key key) {
  if (key.Byte == Extended)
    scripted::PressExtended(key.ScanCode);
  else
    scripted::PressKey(key.Byte);
}

class KeysTest : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    ChooseMatch(1, 5, 1);
    StartGame();
    Passes(1);
  }
  static void Passes(int n) {
    for (int i = 0; i < n; ++i) PlayPass();
  }
  // Puts the cursor on a cell with the mouse, as a player would.
  static void CursorTo(int col, int row) {
    scripted::SetMouse(6 * col + 2, 6 * row);
    Passes(1);
    ASSERT_EQ(MatchState.CursorCol, col);
    ASSERT_EQ(MatchState.CursorRow, row);
  }
  // The key's bytes read in two passes at most, and one more for the cursor to follow.
  static void PressAndPlay(Key key) {
    Press(key);
    Passes(3);
  }
};

struct MoveCase {
  Key Pressed;
  int ColStep, RowStep;
};

TEST_F(KeysTest, ArrowsAndTheirLetterTwinsMoveTheCursorOneCell) {
  const MoveCase cases[] = {
      {Scan(77), 1, 0},   {Char('M'), 1, 0},   {Scan(75), -1, 0}, {Char('K'), -1, 0},
      {Scan(72), 0, -1},  {Char('H'), 0, -1},  {Scan(80), 0, 1},  {Char('P'), 0, 1},
      {Scan(71), -1, -1}, {Char('G'), -1, -1}, {Scan(79), -1, 1}, {Char('O'), -1, 1},
      {Scan(73), 1, -1},  {Char('I'), 1, -1},  {Scan(81), 1, 1},  {Char('Q'), 1, 1},
      {Char('m'), 0, 0},  {Char('k'), 0, 0},   {Char('h'), 0, 0}, {Char('p'), 0, 0},
      {Char('g'), 0, 0},  {Char('o'), 0, 0},   {Char('i'), 0, 0}, {Char('q'), 0, 0},
      {Char('d'), 0, 0},  {Scan(59), 0, 0},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.Pressed.Byte) << "/" << int(c.Pressed.ScanCode));
    CursorTo(26, 16);
    PressAndPlay(c.Pressed);
    EXPECT_EQ(MatchState.CursorCol, 26 + c.ColStep);
    EXPECT_EQ(MatchState.CursorRow, 16 + c.RowStep);
  }
}

struct EdgeCase {
  int Col, Row;
  Key Pressed;
};

TEST_F(KeysTest, NoKeyMovesTheCursorPastAnEdgeOfThePlayArea) {
  const EdgeCase cases[] = {
      {10, 16, Scan(75)}, {10, 16, Scan(71)},  {10, 16, Scan(79)},  // left edge
      {42, 16, Scan(77)}, {42, 16, Scan(73)},  {42, 16, Scan(81)},  // right edge
      {26, 5, Scan(72)},  {26, 5, Scan(71)},   {26, 5, Scan(73)},   // top edge
      {26, 28, Scan(80)}, {26, 28, Scan(79)},  {26, 28, Scan(81)},  // bottom edge
      {10, 5, Char('G')}, {42, 28, Char('Q')}, {10, 28, Char('O')}, {42, 5, Char('I')},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Col << "," << c.Row << " " << int(c.Pressed.ScanCode));
    CursorTo(c.Col, c.Row);
    PressAndPlay(c.Pressed);
    EXPECT_EQ(MatchState.CursorCol, c.Col);
    EXPECT_EQ(MatchState.CursorRow, c.Row);
  }
  // Along an edge the free direction still works.
  CursorTo(10, 16);
  PressAndPlay(Scan(80));
  EXPECT_EQ(MatchState.CursorRow, 17);
}

TEST_F(KeysTest, EnterPutsTheMarkOnTheCursorCell) {
  CursorTo(30, 20);
  PressAndPlay(Char(13));
  EXPECT_EQ(MatchState.Board[30][20], Cross);
  PressAndPlay(Scan(77));
  PressAndPlay(Char(13));
  EXPECT_EQ(MatchState.Board[31][20], Nought);
  PressAndPlay(Scan(75));
  PressAndPlay(Char(13));  // occupied: still the crosses' turn
  EXPECT_TRUE(MatchState.CrossToMove);
}

TEST_F(KeysTest, SpaceHidesThePointerAndTheCursorFrameStillFollowsTheKeys) {
  CursorTo(20, 10);
  bool pointerSeen = false, frameSeen = false;
  scripted::OnEveryFrame([&](uint64_t) {
    const auto plane = Region(VisibleScreen, 0, 0, 319, 199);
    pointerSeen = std::count(plane.begin(), plane.end(), PointerColour) > 0;
    frameSeen = std::count(plane.begin(), plane.end(), 76) == 4;
  });
  Passes(1);
  EXPECT_TRUE(pointerSeen);
  PressAndPlay(Char(' '));
  EXPECT_FALSE(MatchState.PointerVisible);
  EXPECT_FALSE(pointerSeen);
  EXPECT_TRUE(frameSeen);
  PressAndPlay(Scan(80));
  EXPECT_EQ(MatchState.CursorRow, 11);
  EXPECT_FALSE(pointerSeen);
  PressAndPlay(Char(' '));
  EXPECT_TRUE(MatchState.PointerVisible);
  EXPECT_TRUE(pointerSeen);
  // Nothing of the pointer stays behind between passes (the panels are on the visible
  // screen alone, outside this area).
  EXPECT_EQ(Region(VisibleScreen, 55, 0, 275, 199), Region(BackScreen, 55, 0, 275, 199));
}

TEST_F(KeysTest, BTogglesTheScorePulse) {
  for (const char c : {'b', 'B'}) {
    const bool before = MatchState.ScorePulse;
    PressAndPlay(Char(c));
    EXPECT_NE(MatchState.ScorePulse, before) << c;
  }
}

TEST_F(KeysTest, AnyKeyByteClearsTheIdleCount) {
  Passes(10);
  EXPECT_GE(MatchState.IdleCounter, 10);
  scripted::PressExtended(59);
  Passes(1);  // only the 0 is read
  EXPECT_EQ(MatchState.IdleCounter, 0);
}

// During the quit question: the state a player sees a few frames after each key.
struct QuestionState {
  bool Quit;
  ShortText Message;
};

TEST_F(KeysTest, EscThenEKeepsPlayingWithTheSamePlayerToMove) {
  CursorTo(20, 10);
  PressAndPlay(Char(13));
  ASSERT_FALSE(MatchState.CrossToMove);
  scripted::PressKey(27);
  const uint64_t start = scripted::Frame();
  scripted::At(start + 6, [] { scripted::PressKey('E'); });
  PlayPass();  // the question waits inside this pass
  EXPECT_GE(scripted::Frame(), start + 6);
  EXPECT_FALSE(MatchState.QuitRequested);
  EXPECT_FALSE(MatchState.CrossToMove);
  const ShortText replies[] = {ShortText(Cp437("Peliä ei lopetettu.")),
                               ShortText(Cp437("Hyvä! Jatkakaa.")),
                               ShortText(Cp437("Pelistä ei poistuttu."))};
  EXPECT_NE(std::find(std::begin(replies), std::end(replies), MatchState.Message),
            std::end(replies));
  EXPECT_FALSE(MatchState.MessagePending);  // drawn in the same pass
  EXPECT_EQ(Region(VisibleScreen, 61, 174, 259, 187), Region(BackScreen, 61, 174, 259, 187));
  EXPECT_FALSE(GameOver());
}

TEST_F(KeysTest, EscThenUpperCaseKOrLeftIsIgnoredUntilLowerCaseK) {
  scripted::PressKey(27);
  const uint64_t start = scripted::Frame();
  std::vector<QuestionState> seen;
  auto look = [&seen] { seen.push_back({MatchState.QuitRequested, MatchState.Message}); };
  scripted::At(start + 3, [] { scripted::PressKey('K'); });
  scripted::At(start + 6, [] { scripted::PressExtended(75); });
  scripted::At(start + 9, [] { scripted::PressKey(13); });
  scripted::At(start + 12, look);
  scripted::At(start + 13, [] { scripted::PressKey('k'); });
  PlayPass();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(seen[0].Quit);
  EXPECT_EQ(seen[0].Message, ShortText(Cp437("Lopetetaanko (K/E?)")));
  EXPECT_TRUE(MatchState.QuitRequested);
  EXPECT_TRUE(GameOver());
  EXPECT_EQ(MatchState.Board[MatchState.CursorCol][MatchState.CursorRow], Empty);  // Enter ignored
}

TEST_F(KeysTest, AnExtendedKeyEndingAResultLeavesItsScanCodeForTheNextGame) {
  MatchState.WinsNeeded = 2;
  MatchState.Points[1] = MatchState.PointLimit;
  scripted::PressExtended(72);
  EndGameAtLimit();
  EXPECT_EQ(MatchState.LastKey, ' ');
  EXPECT_EQ(MatchState.Wins[1], 1);
  EXPECT_EQ(MatchState.Message, ShortText(" voitti pelin."));
  StartGame();
  Passes(2);  // the Up scan code acts on the first pass of the new game
  EXPECT_EQ(MatchState.CursorCol, 26);
  EXPECT_EQ(MatchState.CursorRow, 15);
}

TEST_F(KeysTest, AnExtendedKeyEndsBothWaitsOfAFullGrid) {
  MatchState.Points[2] = 3;
  scripted::PressExtended(59);
  const uint64_t start = scripted::Frame();
  EndGameGridFull();
  EXPECT_LE(scripted::Frame() - start, 2u);
  EXPECT_EQ(MatchState.Message, ShortText(" voitti pelin."));
  EXPECT_EQ(MatchState.Wins[2], 1);
  EXPECT_EQ(MatchState.LastKey, ' ');
  EXPECT_FALSE(KeyWaiting());
}

TEST_F(KeysTest, F10AndDLeaveTheProgramFromPlay) {
  for (const Key key : {Scan(68), Char('D')}) {
    SetVideoMode(GraphicsMode);
    StartGame();
    Press(key);
    EXPECT_EQ(scripted::RunProgram([] { Passes(3); }), 0);
    EXPECT_EQ(scripted::Transcript().back(), "Kiitos pelaamisesta!");
  }
}

}  // namespace
