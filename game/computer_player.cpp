#include "game/computer_player.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "graphics/surface.h"
#include "graphics/text.h"
#include "match/match_state.h"
#include "match/placement.h"
#include "opponent/opponent.h"
#include "platform/platform.h"

namespace {

constexpr int Strengths = 3;
// The frame reaches the chosen cell in this many passes, so the person sees the move.
constexpr int GlidePasses = 14;

// Along the bottom, clear of the picture's own caption, which starts at x 188: player 1 (F9)
// on the left, player 2 (F8) on the right, each behind the player's mark in the colours of
// the player's name field.
struct ChoiceLine {
  int16_t X;
  char Key;  // the digit of the function key
  char Mark;
  uint8_t GradientFirst, GradientLast;
  ShortText DefaultName;
};
const ChoiceLine ChoiceLines[3] = {
    {}, {1, '9', 'X', 144, 159, Cp437("Robo")}, {96, '8', 'O', 96, 111, Cp437("Kone")}};
constexpr int16_t ChoiceY = 186;
constexpr int16_t MarkWidth = 16;  // the mark and a space
constexpr int ChoiceChars = 9;     // "F8 Kaveri", "F8 Kone 1"
constexpr uint8_t MenuTextColour = 6;

using PlayArea = std::array<CellState, opponent::GameColumns * opponent::GameRows>;

// What the worker is given and what it answers; shared with it until it is done.
struct Thought {
  opponent::Board Board;
  opponent::Cell Side;
  opponent::Rules Rules;
  opponent::Settings Settings;
  std::optional<opponent::Move> Move;
};
std::shared_ptr<Thought> LastThought;

struct ComputerTurn {
  bool Thinking = false;
  bool Planned = false;  // the move is chosen: the frame glides to it
  PlayArea Seen{};       // the board the move is chosen on
  opponent::Move Target{0, 0};
  int16_t FromCol = 0, FromRow = 0;
  int Pass = 0;
};

// The port's own record: the choice for each player (1..2), the names it gave, the turn.
struct ComputerPlayersRecord {
  int Strength[3] = {};
  bool Named[3] = {};
  ComputerTurn Turn;
} ComputerPlayers;

int PlayerToMove() { return MatchState.CrossToMove ? 1 : 2; }

PlayArea ReadPlayArea() {
  PlayArea area;
  for (int y = 0; y < opponent::GameRows; ++y)
    for (int x = 0; x < opponent::GameColumns; ++x)
      area[static_cast<size_t>(y * opponent::GameColumns + x)] =
          MatchState.Board[FirstPlayColumn + x][FirstPlayRow + y];
  return area;
}

opponent::Board EngineBoard(const PlayArea& area) {
  opponent::Board board;
  for (size_t i = 0; i < area.size(); ++i) board.Cells[i] = static_cast<opponent::Cell>(area[i]);
  return board;
}

// A practice game and one-point tournament games end at the first five.
opponent::Rules EngineRules(int player) {
  opponent::Rules rules;
  rules.Goal = MatchState.PointLimit == 1 ? opponent::Goal::FirstFive : opponent::Goal::Points;
  rules.PointLimit = MatchState.PointLimit == NoLimit ? 0 : MatchState.PointLimit;
  rules.OwnPoints = MatchState.Points[player];
  rules.OtherPoints = MatchState.Points[3 - player];
  return rules;
}

// From the game's own random numbers, so that a replayed run plays the same moves.
uint64_t EngineSeed() {
  constexpr int Half = 1 << 30;
  const auto high = static_cast<uint64_t>(RandomBelow(Half));
  return high << 30 | static_cast<uint64_t>(RandomBelow(Half));
}

std::optional<opponent::Move> FirstEmptyCell(const opponent::Board& board) {
  for (int y = 0; y < board.Rows; ++y)
    for (int x = 0; x < board.Columns; ++x)
      if (board.At(x, y) == opponent::Cell::Empty) return opponent::Move{x, y};
  return std::nullopt;
}

void StartPlan(const PlayArea& area) {
  ComputerTurn& turn = ComputerPlayers.Turn;
  const int player = PlayerToMove();
  opponent::Settings settings;
  settings.Strength = ComputerPlayers.Strength[player];
  settings.Seed = EngineSeed();
  StartThinking(EngineBoard(area), static_cast<opponent::Cell>(player), EngineRules(player),
                settings);
  turn.Seen = area;
  turn.Thinking = true;
  turn.Planned = false;
}

// The frame is drawn without clipping: only an empty cell of the play area may become the
// cursor.
void TakePlan(std::optional<opponent::Move> move) {
  ComputerTurn& turn = ComputerPlayers.Turn;
  const opponent::Board board = EngineBoard(turn.Seen);
  const bool legal =
      move && board.Inside(move->X, move->Y) && board.At(move->X, move->Y) == opponent::Cell::Empty;
  if (!legal) move = FirstEmptyCell(board);
  turn.Thinking = false;
  turn.Planned = move.has_value();
  if (!move) return;
  turn.Target = *move;
  turn.FromCol = MatchState.CursorCol;
  turn.FromRow = MatchState.CursorRow;
  turn.Pass = 0;
}

int16_t GlideStep(int16_t from, int to, int pass) {
  return static_cast<int16_t>(from + (to - from) * pass / GlidePasses);
}

ShortText ChoiceText(int player) {
  const int strength = ComputerPlayers.Strength[player];
  ShortText text(std::string("F") + ChoiceLines[player].Key);
  if (strength == 0) return text.Append(Cp437(" Kaveri").View());
  const std::string digit(1, static_cast<char>('0' + strength));
  return text.Append(Cp437(" Kone ").View()).Append(digit);
}

void Fill(int16_t x1, int16_t x2, int16_t y1, int16_t y2) {
  for (int16_t x = x1; x <= x2; ++x) DrawLine(x, y1, x, y2, 0, VisibleScreen);
}

}  // namespace

void SetComputerStrength(int player, int strength) { ComputerPlayers.Strength[player] = strength; }

void CycleComputerPlayer(int player) {
  SetComputerStrength(player, (ComputerStrength(player) + 1) % (Strengths + 1));
  DrawComputerChoice();
  MatchState.LastKey = ' ';
}

void DrawComputerChoice() {
  for (int player = 1; player <= 2; ++player) {
    const ChoiceLine& line = ChoiceLines[player];
    Fill(static_cast<int16_t>(line.X - 1),
         static_cast<int16_t>(line.X + MarkWidth + 8 * ChoiceChars), ChoiceY - 1, ChoiceY + 8);
    SetTextGradient(line.GradientFirst, line.GradientLast);
    SetTextPos(line.X, ChoiceY);
    DrawText(ShortText(std::string(1, line.Mark)), Font8x8, VisibleScreen);
    SetTextColour(MenuTextColour);
    SetTextPos(static_cast<int16_t>(line.X + MarkWidth), ChoiceY);
    DrawText(ChoiceText(player), Font8x8, VisibleScreen);
  }
}

int ComputerStrength(int player) { return ComputerPlayers.Strength[player]; }

ShortText NameShown(int player) {
  const bool computerNamed =
      ComputerPlayers.Strength[player] > 0 && MatchState.PlayerName[player].Empty();
  return computerNamed ? ChoiceLines[player].DefaultName : MatchState.PlayerName[player];
}

bool ComputerToMove() { return ComputerPlayers.Strength[PlayerToMove()] > 0; }

void NameComputerPlayers() {
  for (int player = 1; player <= 2; ++player) {
    ComputerPlayers.Named[player] =
        ComputerPlayers.Strength[player] > 0 && MatchState.PlayerName[player].Empty();
    MatchState.PlayerName[player] = NameShown(player);
  }
}

void UnnameComputerPlayers() {
  for (int player = 1; player <= 2; ++player)
    if (ComputerPlayers.Named[player]) MatchState.PlayerName[player] = ShortText();
}

void PlayComputerPass() {
  if (!ComputerToMove() || MatchState.QuitRequested) return;
  ComputerTurn& turn = ComputerPlayers.Turn;
  const PlayArea area = ReadPlayArea();
  // A new game or a position the plan was not made on: choose afresh.
  if ((!turn.Thinking && !turn.Planned) || turn.Seen != area) StartPlan(area);
  if (turn.Thinking) {
    std::optional<opponent::Move> move;
    if (!PollThinking(move)) return;  // the frame stays while it thinks; the passes go on
    TakePlan(move);
  }
  if (!turn.Planned) return;
  ++turn.Pass;
  MatchState.CursorCol = GlideStep(turn.FromCol, FirstPlayColumn + turn.Target.X, turn.Pass);
  MatchState.CursorRow = GlideStep(turn.FromRow, FirstPlayRow + turn.Target.Y, turn.Pass);
  if (turn.Pass < GlidePasses) return;
  turn.Planned = false;
  PlaceMark();
  // A move is activity as a key is: two computers playing on keep the screen saver away.
  MatchState.IdleCounter = 0;
}

void StartThinking(const opponent::Board& board, opponent::Cell side, const opponent::Rules& rules,
                   const opponent::Settings& settings) {
  auto thought = std::make_shared<Thought>(Thought{board, side, rules, settings, std::nullopt});
  LastThought = thought;
  StartBackgroundWork([thought] {
    thought->Move =
        opponent::ChooseMove(thought->Board, thought->Side, thought->Rules, thought->Settings);
  });
}

bool PollThinking(std::optional<opponent::Move>& move) {
  if (!LastThought || !BackgroundWorkDone()) return false;
  move = LastThought->Move;
  LastThought.reset();
  return true;
}
