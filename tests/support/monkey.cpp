#include "tests/support/monkey.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/startup.h"
#include "graphics/surface.h"
#include "match/match_state.h"
#include "platform/scripted/scripted.h"
#include "tools/makedata/data_set.h"

namespace monkey {
namespace {

// Keys worth pressing: the play keys, the quit answers, the menu's function keys as
// characters, text for the name field.
constexpr uint8_t Characters[] = {13,  13,  13,  27,  'k', 'e', 'E', 'K', ' ', 'b', 'B',
                                  'M', 'H', 'P', 'G', 'O', 'I', 'Q', 'a', 'z', 132, 148,
                                  8,   ';', '<', '=', '>', '?', '@', '1', '2'};
// Arrows, Home, End, PgUp, PgDn and F1..F6; F7 and F10 end the program and come rarely.
constexpr uint8_t ScanCodes[] = {72, 75, 77, 80, 71, 79, 73, 81, 59, 60, 61, 62, 63, 64};
constexpr uint8_t ExitScanCodes[] = {65, 68};

constexpr int SaverIdleFrames = 3100;
constexpr int GridLeft = 61, GridRight = 259, GridTop = 29, GridBottom = 173;
// A trace left behind is a few dozen pixels; another screen (menu, zoom, saver) differs
// from the saved play screen in thousands, and in every part of the grid. A large
// difference in only some parts (a region not drawn again) is no other screen.
constexpr int MaxTracePixels = 400;
constexpr int GridTilesAcross = 4, GridTilesDown = 4;

struct ProgramStopped {};

// F10 draws the cursor frame on the visible screen alone and leaves through the fade-out;
// no trace check while that may be under way.
constexpr uint64_t ExitFadeFrames = 400;
uint64_t ExitKeyFrame = 0;

std::function<int()> Next;
uint64_t MaxFrames = UINT64_MAX;
int PointsScored = 0, GamesWon = 0;
int LastPoints = 0, LastWins = 0;
int IdleFrames = 0;
bool Exhausted = false;
std::string Failure;

int NextByte() {
  const int b = scripted::Frame() < MaxFrames ? Next() : -1;
  if (b < 0) Exhausted = true;
  return b < 0 ? 0 : b;
}

void MoveMouse(int dx, int dy) {
  const MouseStatus at = MouseDriverStatus();
  scripted::SetMouse(at.X + dx, at.Y + dy);
}

void ApplyInput(uint8_t action, uint8_t argument) {
  switch (action % 8) {
    case 0: scripted::PressKey(Characters[argument % sizeof Characters]); break;
    case 1:
      scripted::PressKey(13);  // a mark, most of the time
      break;
    case 2:
      if (argument == 255) {
        scripted::PressExtended(ExitScanCodes[action / 8 % 2]);
        ExitKeyFrame = scripted::Frame();
      } else
        scripted::PressExtended(ScanCodes[argument % sizeof ScanCodes]);
      break;
    case 3:
    case 4: MoveMouse(static_cast<int8_t>(argument) / 4, static_cast<int8_t>(action) / 8); break;
    case 5: scripted::SetButtons(argument & 3); break;
    case 6: IdleFrames = argument / 4; break;
    default:
      // Now and then long enough for the screen saver.
      IdleFrames = argument >= 250 ? SaverIdleFrames : argument / 16;
      break;
  }
}

bool PointerInArea() {
  const int x = MatchState.PointerX, y = MatchState.PointerY;
  if (x == 0 && y == 0) return true;  // no game has read the mouse yet
  return x >= GridLeft + 1 && x <= GridRight && y >= GridTop && y <= GridBottom;
}

bool InsidePointer(int x, int y) {
  return x >= MatchState.PointerX && x < MatchState.PointerX + 10 && y >= MatchState.PointerY &&
         y < MatchState.PointerY + 16;
}

// Differing pixels of the grid outside the pointer, counted up to one past the most a
// trace can have; rows that are the same on both planes are skipped at memcmp speed.
int GridTracePixels() {
  if (BackScreen == nullptr || scripted::DisplayMode() != GraphicsMode) return 0;
  int differing = 0;
  for (int y = GridTop; y <= GridBottom; ++y) {
    const int at = y * 320 + GridLeft;
    if (std::memcmp(VisibleScreen + at, BackScreen + at, GridRight - GridLeft + 1) == 0) continue;
    for (int x = GridLeft; x <= GridRight; ++x)
      if (VisibleScreen[y * 320 + x] != BackScreen[y * 320 + x] && !InsidePointer(x, y) &&
          ++differing > MaxTracePixels)
        return differing;
  }
  return differing;
}

// Whether the visible grid differs from BackScreen in each of its tiles.
bool DiffersInEveryTile() {
  constexpr int Width = GridRight - GridLeft + 1, Height = GridBottom - GridTop + 1;
  for (int ty = 0; ty < GridTilesDown; ++ty)
    for (int tx = 0; tx < GridTilesAcross; ++tx) {
      const int left = GridLeft + tx * Width / GridTilesAcross;
      const int right = GridLeft + (tx + 1) * Width / GridTilesAcross;
      bool differs = false;
      for (int y = GridTop + ty * Height / GridTilesDown;
           !differs && y < GridTop + (ty + 1) * Height / GridTilesDown; ++y)
        differs = std::memcmp(VisibleScreen + y * 320 + left, BackScreen + y * 320 + left,
                              right - left) != 0;
      if (!differs) return false;
    }
  return true;
}

// What a failure report needs: where the planes differ, and the pointer and cursor.
void DescribeDifference() {
  int shown = 0;
  for (int y = GridTop; y <= GridBottom && shown < 12; ++y)
    for (int x = GridLeft; x <= GridRight && shown < 12; ++x)
      if (BackScreen && VisibleScreen[y * 320 + x] != BackScreen[y * 320 + x] &&
          !InsidePointer(x, y)) {
        std::fprintf(stderr, "  (%d, %d): visible %d, back %d\n", x, y, VisibleScreen[y * 320 + x],
                     BackScreen[y * 320 + x]);
        ++shown;
      }
  std::fprintf(stderr, "  pointer (%d, %d) visible %d, cursor (%d, %d), quit %d\n",
               MatchState.PointerX, MatchState.PointerY, MatchState.PointerVisible,
               MatchState.CursorCol, MatchState.CursorRow, MatchState.QuitRequested);
  scripted::SavePng("/tmp/kr-monkey-failure.png");
}

void OnFrame(uint64_t) {
  Failure = BrokenInvariant();
  if (!Failure.empty()) {
    std::fprintf(stderr, "broken invariant at frame %llu: %s\n",
                 static_cast<unsigned long long>(scripted::Frame()), Failure.c_str());
    DescribeDifference();
    std::abort();
  }
  const int points = MatchState.Points[1] + MatchState.Points[2];
  const int wins = MatchState.Wins[1] + MatchState.Wins[2];
  if (points > LastPoints) PointsScored += points - LastPoints;
  if (wins > LastWins) GamesWon += wins - LastWins;
  LastPoints = points;
  LastWins = wins;
  if (IdleFrames > 0 && scripted::Frame() < MaxFrames) {
    --IdleFrames;
    return;
  }
  const uint8_t action = static_cast<uint8_t>(NextByte());
  const uint8_t argument = static_cast<uint8_t>(NextByte());
  if (Exhausted) EndProgram(0);  // stops the music and unwinds the game
  ApplyInput(action, argument);
}

}  // namespace

void InstallDefaultData() {
  if (!makedata::WriteDataSet(".")) std::abort();
}

std::string BrokenInvariant() {
  for (int col = 1; col <= BoardColumns; ++col)
    for (int row = 1; row <= BoardRows; ++row) {
      const bool inPlay = col >= FirstPlayColumn && col <= LastPlayColumn && row >= FirstPlayRow &&
                          row <= LastPlayRow;
      if (!inPlay && MatchState.Board[col][row] != Empty) return "a mark outside the play area";
    }
  if (MatchState.Points[1] > 158 || MatchState.Points[2] > 158) return "more points than fives";
  if (!PointerInArea()) return "pointer outside its area";
  if (MatchState.CursorCol < FirstPlayColumn || MatchState.CursorCol > LastPlayColumn ||
      MatchState.CursorRow < FirstPlayRow || MatchState.CursorRow > LastPlayRow)
    return "cursor cell outside the play area";
  const bool mayBeLeaving = ExitKeyFrame != 0 && scripted::Frame() < ExitKeyFrame + ExitFadeFrames;
  const int trace = mayBeLeaving ? 0 : GridTracePixels();
  if (trace > 0 && (trace <= MaxTracePixels || !DiffersInEveryTile()))
    return "the visible grid differs from BackScreen";
  return "";
}

RunResult RunProgramWith(const std::function<int()>& next, uint64_t maxFrames) {
  scripted::Reset();
  Next = next;
  MaxFrames = maxFrames;
  IdleFrames = 0;
  ExitKeyFrame = 0;
  PointsScored = GamesWon = LastPoints = LastWins = 0;
  Exhausted = false;
  scripted::OnEveryFrame(OnFrame);
  const int code = scripted::RunProgram([] { Startup(); });
  const RunResult result{Exhausted, code, scripted::Frame(), PointsScored, GamesWon};
  if (!Exhausted) {
    const std::vector<std::string> lines = scripted::ScreenLines();
    const bool saidGoodbye = !lines.empty() && lines.front() == "Kiitos pelaamisesta!";
    if (code != 0 || !saidGoodbye) {
      std::fprintf(stderr, "the program ended with code %d without its goodbye:\n", code);
      for (const std::string& line : scripted::Transcript())
        std::fprintf(stderr, "  %s\n", line.c_str());
      std::abort();
    }
  }
  return result;
}

}  // namespace monkey
