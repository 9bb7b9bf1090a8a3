#include <gtest/gtest.h>

#include <algorithm>

#include "game/main_loop.h"
#include "graphics/text.h"
#include "platform/scripted/scripted.h"
#include "tests/match/match_fixture.h"
#include "tests/match/match_script.h"

namespace {

class MatchGamesTest : public MatchFixture {
 protected:
  void SetUp() override {
    MatchFixture::SetUp();
    MatchState.PlayerName[1] = ShortText("Aino");
    MatchState.PlayerName[2] = ShortText("Ville");
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const ShortText& m : record_.ResultMessages) texts.push_back(m.Utf8());
    return texts;
  }
  MatchRecord record_;
};

using Texts = std::vector<std::string>;

TEST_F(MatchGamesTest, APracticeGameEndsAtTheFirstFive) {
  ChooseMatch(2, 1, 1);
  ScriptPlayers({FiveAcross(true, 20, 10)}, record_);
  record_.AtResultScreen = [this] { SavePicture("practice_result"); };
  PlayMatch();
  EXPECT_EQ(Messages(), (Texts{"Aino voitti pelin."}));
  EXPECT_EQ(record_.GamesStarted, 1);
  EXPECT_EQ(MatchState.Points[1], 1);
  EXPECT_EQ(MatchState.Wins[1], 1);
  EXPECT_EQ(MatchState.Wins[2], 0);
  EXPECT_EQ(MatchState.LastKey, ' ');
}

TEST_F(MatchGamesTest, ATwoWinTournamentAtOneAllGoesToAThirdGame) {
  ChooseMatch(3, 1, 2);
  ScriptPlayers({FiveAcross(true, 20, 10), FiveAcross(false, 15, 20), FiveAcross(true, 30, 6)},
                record_);
  PlayMatch();
  EXPECT_EQ(Messages(),
            (Texts{"Aino voitti pelin.", "Ville voitti pelin.", "Aino voitti turnauksen!"}));
  EXPECT_EQ(record_.GamesStarted, 3);
  EXPECT_EQ(record_.WinsAtGameStart[1], (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(record_.WinsAtGameStart[2], (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(MatchState.Wins[1], 2);
  EXPECT_EQ(MatchState.Wins[2], 1);
}

TEST_F(MatchGamesTest, ADrawnFullGridInAPointGameWithALimitStartsANewGame) {
  ChooseMatch(1, 5, 1);
  ScriptPlayers({FillWithoutFive(), CrossesScore(5)}, record_);
  record_.AtResultScreen = [this] {
    if (record_.ResultMessages.size() == 2) SavePicture("full_grid_draw");
  };
  PlayMatch();
  EXPECT_EQ(Messages(),
            (Texts{"Ruudukko tuli täyteen!", "Peli päättyi tasan", "Aino voitti pelin."}));
  EXPECT_EQ(record_.GamesStarted, 2);
  EXPECT_EQ(record_.WinsAtGameStart[1], (std::vector<int>{0, 0}));
  EXPECT_EQ(record_.WinsAtGameStart[2], (std::vector<int>{0, 0}));
  EXPECT_EQ(MatchState.Points[1], 5);
  EXPECT_EQ(MatchState.Wins[1], 1);
}

TEST_F(MatchGamesTest, APointGameWithoutLimitShowsEiAndEndsAfterTheFullGrid) {
  ChooseMatch(1, 0, 1);
  ScriptPlayers({FillWithoutFive()}, record_);
  std::vector<uint8_t> limitVisible, limitBack;
  int16_t limitInPlay = 0;
  scripted::OnEveryFrame([&](uint64_t) {
    if (record_.GamesStarted == 1 && limitVisible.empty()) {
      limitVisible = Region(VisibleScreen, 150, 188, 170, 197);
      limitBack = Region(BackScreen, 150, 188, 170, 197);
      limitInPlay = MatchState.PointLimit;
    }
  });
  PlayMatch();
  EXPECT_EQ(Messages(), (Texts{"Ruudukko tuli täyteen!", "Peli päättyi tasan"}));
  EXPECT_EQ(record_.GamesStarted, 1);
  EXPECT_EQ(limitInPlay, 9999);

  static uint8_t expected[PlaneSize];
  std::fill(expected, expected + PlaneSize, FrameColour);
  SetTextGradient(144, 159);
  SetTextPos(152, 190);
  DrawText(ShortText("Ei"), Font8x8, expected);
  EXPECT_EQ(limitVisible, Region(expected, 150, 188, 170, 197));
  EXPECT_EQ(limitBack, Region(expected, 150, 188, 170, 197));
}

TEST_F(MatchGamesTest, AFiveThatFillsTheGridAndReachesTheLimitIsSettledAsAFullGrid) {
  ChooseMatch(2, 1, 1);
  ScriptPlayers({FillEndingInFive()}, record_);
  record_.AtResultScreen = [this] {
    if (record_.ResultMessages.size() == 1) SavePicture("full_grid_five");
  };
  PlayMatch();
  EXPECT_EQ(Messages(), (Texts{"Ruudukko tuli täyteen!", "Ville voitti pelin."}));
  EXPECT_EQ(MatchState.Points[2], 1);
  EXPECT_EQ(MatchState.Wins[2], 1);  // one win, not one from each result routine
  EXPECT_EQ(MatchState.Wins[1], 0);
}

TEST_F(MatchGamesTest, QuittingWithEscAndKEndsTheMatchWithoutAResult) {
  ChooseMatch(3, 2, 2);
  ScriptPlayers({{{20, 10, false}}}, record_);
  uint64_t quitFrame = 0;
  scripted::OnEveryFrame([&](uint64_t frame) {
    if (MatchState.Board[20][10] == Cross && quitFrame == 0) {
      scripted::PressKey(27);
      quitFrame = frame;
    }
    if (quitFrame != 0 && frame == quitFrame + 5) scripted::PressKey('k');
  });
  PlayMatch();
  EXPECT_TRUE(MatchState.QuitRequested);
  EXPECT_EQ(MatchState.Message, ShortText(Cp437("Lopetetaanko (K/E?)")));
  EXPECT_EQ(MatchState.Wins[1], 0);
  EXPECT_EQ(MatchState.Wins[2], 0);
  EXPECT_EQ(record_.GamesStarted, 1);
}

struct LastFiveCase {
  const char* Name;
  std::vector<Move> (*Moves)();
};
void PrintTo(const LastFiveCase& c, std::ostream* out) { *out << c.Name; }

class QuitInTheLastPassTest : public MatchGamesTest,
                              public ::testing::WithParamInterface<LastFiveCase> {};

std::vector<Move> NoughtsFiveAtTheLimit() { return FiveAcross(false, 25, 12); }

// The last mark is placed with the mouse in the pass that also reads Esc; "k" follows.
TEST_P(QuitInTheLastPassTest, EndsTheMatchWithoutAResult) {
  const std::vector<Move> moves = GetParam().Moves();
  const ShortText question = Cp437("Lopetetaanko (K/E?)");
  ChooseMatch(2, 1, 1);
  ScriptPlayers({moves}, record_);
  bool escPressed = false, kPressed = false;
  scripted::OnEveryFrame([&](uint64_t) {
    int marks = 0;
    for (int col = FirstPlayColumn; col <= LastPlayColumn; ++col)
      for (int row = FirstPlayRow; row <= LastPlayRow; ++row)
        marks += MatchState.Board[col][row] != Empty;
    const bool onLastCell =
        MatchState.CursorCol == moves.back().Col && MatchState.CursorRow == moves.back().Row;
    if (!escPressed && marks + 1 == static_cast<int>(moves.size()) && onLastCell) {
      scripted::PressKey(27);
      escPressed = true;
    }
    if (escPressed && !kPressed && MatchState.Message == question) {
      scripted::PressKey('k');
      kPressed = true;
    }
  });
  PlayMatch();
  EXPECT_TRUE(MatchState.QuitRequested);
  EXPECT_EQ(MatchState.Points[2], 1);  // the five was scored in that pass
  EXPECT_EQ(MatchState.Wins[2], 0);
  for (const std::string& shown : Messages()) {
    EXPECT_EQ(shown.find("voitti"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("täyteen"), std::string::npos) << shown;
  }
}

INSTANTIATE_TEST_SUITE_P(MatchGames, QuitInTheLastPassTest,
                         ::testing::Values(LastFiveCase{"FiveAtTheLimit", NoughtsFiveAtTheLimit},
                                           LastFiveCase{"FiveFillingTheGrid", FillEndingInFive}),
                         [](const auto& info) { return std::string(info.param.Name); });

// One pass: the held button puts the fifth cross in the cell framed since the last pass,
// the pointer then moves over the noughts' gap, and Enter puts the fifth nought there.
// Both reach the limit of 1 in that pass: crosses are scored first, and nobody wins.
TEST_F(MatchGamesTest, TwoFivesInOnePassScoreCrossesFirstAndATieAtTheLimitWinsNothing) {
  ChooseMatch(2, 1, 1);
  constexpr int CrossRow = 10, NoughtRow = 14, GapCol = 14;
  constexpr uint64_t ZoomFrames = 200;  // a zoom and a little more
  int step = 0;
  uint64_t resultFrame = 0;
  ShortText resultMessage;
  CellState crossGap = Empty, noughtGap = Empty;
  std::vector<int> winsAtNextGame;
  scripted::OnEveryFrame([&](uint64_t frame) {
    if (step == 0 && frame > ZoomFrames) {
      for (int col = 10; col < GapCol; ++col) {
        MatchState.Board[col][CrossRow] = Cross;
        MatchState.Board[col][NoughtRow] = Nought;
      }
      scripted::SetMouse(PixelXOfColumn(GapCol), PixelYOfRow(CrossRow));
      step = 1;
    } else if (step == 1 && MatchState.CursorCol == GapCol && MatchState.CursorRow == CrossRow) {
      scripted::SetButtons(1);
      scripted::SetMouse(PixelXOfColumn(GapCol), PixelYOfRow(NoughtRow));
      scripted::PressKey(13);
      step = 2;
    } else if (step == 2) {
      scripted::SetButtons(0);
      if (MatchState.Points[1] + MatchState.Points[2] < 2) return;
      resultMessage = MatchState.Message;  // the result wait is on
      crossGap = MatchState.Board[GapCol][CrossRow];
      noughtGap = MatchState.Board[GapCol][NoughtRow];
      scripted::PressKey('x');
      resultFrame = frame;
      step = 3;
    } else if (step == 3 && frame > resultFrame + 2 * ZoomFrames) {
      winsAtNextGame = {MatchState.Wins[1], MatchState.Wins[2]};
      scripted::PressExtended(68);  // F10
      step = 4;
    }
  });
  EXPECT_EQ(scripted::RunProgram([] { PlayMatch(); }), 0);
  ASSERT_EQ(step, 4);
  EXPECT_EQ(crossGap, Spent);
  EXPECT_EQ(noughtGap, Spent);
  EXPECT_EQ(resultMessage, ShortText("Ville sai pisteen!"));
  EXPECT_EQ(winsAtNextGame, (std::vector<int>{0, 0})) << "a tie is followed by a new game";
}

// The whole loop: menu, a practice game, the menu again and F7.
TEST_F(MatchGamesTest, TheMainLoopGoesFromTheMenuToAGameAndBack) {
  WriteFile("valikko.dat", PcxFile(BackgroundPixels()));
  scripted::PressExtended(59);  // F1: start a match
  scripted::PressExtended(60);  // F2: practice game
  ScriptPlayers({FiveAcross(false, 25, 12)}, record_);
  bool leaving = false;
  scripted::OnEveryFrame([&](uint64_t) {
    if (!leaving && record_.ResultMessages.size() == 1) {
      scripted::PressExtended(65);  // F7 in the menu that follows
      leaving = true;
    }
  });
  EXPECT_EQ(scripted::RunProgram([] { MainLoop(); }), 0);
  EXPECT_EQ(Messages(), (Texts{"Ville voitti pelin."}));
  EXPECT_EQ(MatchState.GameType, 2);
  EXPECT_EQ(MatchState.Wins[2], 0);  // the menu cleared them
  EXPECT_EQ(scripted::Transcript().back(), "Kiitos pelaamisesta!");
}

}  // namespace
