// The screen saver of play: the star field until the mouse moves or a key is pressed.
#include "graphics/surface.h"
#include "graphics/text.h"
#include "match/match_state.h"
#include "music/music.h"
#include "platform/platform.h"
#include "pointer/pointer.h"
#include "saver/saver.h"

namespace {

constexpr uint8_t InertKey = 'o';  // no key command uses it

}  // namespace

void RunScreenSaver() {
  CopySurface(VisibleScreen, BackScreen);
  ClearSurface(0, VisibleScreen);
  InitStars();
  MatchState.LastKey = InertKey;
  SetTextGradient(144, 159);
  SetTextPos(43, 1);
  DrawText(Cp437("Kivirivipeli 2 Näytönsäästäjä"), Font8x8, VisibleScreen);
  do {
    MusicCheck();
    MoveStars();
    DrawStars();
    UpdatePointer();
    WaitRetrace();
    EraseStars();
  } while (!MatchState.PointerMoved && !KeyWaiting());
  // Of an extended key only the 0 is taken: its scan code acts in the next pass of play.
  if (KeyWaiting()) ReadKeyByte();
  MatchState.IdleCounter = 0;
  CopySurface(BackScreen, VisibleScreen);
}
