// The display server: SDL's video on a screen a person can see, and the connection's loss.
#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/quiet_standard_error.h"

namespace sdl {
namespace {

bool lost = false;

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Where the display was looked for, for the error line.
std::string Where() {
  std::string where;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (Variable(name).empty()) continue;
    if (!where.empty()) where += " or ";
    where += std::string(name) + "=" + Variable(name);
  }
  return where;
}

// SDL falls back to these when it finds no display; a window there shows nobody anything.
bool Invisible(const std::string& driver) { return driver == "offscreen" || driver == "dummy"; }

// Xlib's own handler prints its message and exits with code 1.
int ConnectionLost(Display*) {
  lost = true;
  ErrorExit("display lost: the connection to the X server " + Variable("DISPLAY") + " broke");
}

}  // namespace

void InitVideo() {
  const bool named = !Variable("SDL_VIDEODRIVER").empty();
  if (!named && Where().empty())
    ErrorExit("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
  bool opened = false;
  {
    const QuietStandardError quiet;
    opened = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }
  if (!opened) ErrorExit(std::string("no display: ") + SDL_GetError());
  const std::string driver = SDL_GetCurrentVideoDriver();
  if (!named && Invisible(driver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ErrorExit("no display: cannot connect to " + Where());
  }
  if (driver == "x11") XSetIOErrorHandler(ConnectionLost);
}

bool DisplayLost() { return lost; }

}  // namespace sdl
