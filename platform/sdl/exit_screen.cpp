// The exit screen: after a failed check or an error, the window stays with the reason on
// the text screen until the player has seen it, as a game started from a desktop has no
// other place to show it. The normal goodbye closes at once.
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/backend.h"

namespace sdl {
namespace {

constexpr uint8_t LightRed = 12;
constexpr uint8_t LightGrey = 7;
constexpr const char* HowToClose = "Press a key to close this window.";
constexpr int WakeMs = 100;  // how soon a signal is seen while waiting

// Characters without a CP437 glyph are shown as '?'.
std::string ToCp437(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const int b = cp437::FromCodePoint(cp437::DecodeUtf8(utf8, i));
    out.push_back(b < 0 ? '?' : static_cast<char>(b));
  }
  return out;
}

// A key, a click or closing the window ends the wait; redraws keep the screen.
bool EndsWait(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
    case SDL_MOUSEBUTTONDOWN: return true;
    case SDL_KEYDOWN: return !event.key.repeat;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) return true;
      RepaintWindow();
      return false;
    default: return false;
  }
}

}  // namespace

bool ExitScreenWanted(int exitCode) {
  const char* off = std::getenv("KIVIRIVI_NO_EXIT_WAIT");
  return (exitCode == 1 || exitCode == 2) && WindowOpen() && !(off && *off);
}

void ShowExitScreen(const std::string& errorLine) {
  if (InGraphicsMode()) SetVideoMode(TextMode);
  if (!errorLine.empty()) PutLineOnScreen(ToCp437(errorLine), LightRed);
  // Where the files were looked for, which a start from the desktop does not show otherwise.
  const std::string folder = KeptDataFolder();
  if (!folder.empty()) PutLineOnScreen(ToCp437("Data folder: " + folder), LightGrey);
  PutLineOnScreen(HowToClose, LightGrey);
  UpdateMouseCapture();
  // Keys and clicks from before the end were meant for the game, not for this screen.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEWHEEL);
  RepaintWindow();
  PresentIfChanged();
  SDL_Event event;
  for (;;) {
    EndIfSignalled();
    if (SDL_WaitEventTimeout(&event, WakeMs) && EndsWait(event)) return;
    PresentIfChanged();
  }
}

}  // namespace sdl
