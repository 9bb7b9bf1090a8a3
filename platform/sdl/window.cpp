// The window, its size and full screen, and the events that arrive there.
#include <string>

#include "platform/platform.h"
#include "platform/sdl/backend.h"

namespace sdl {
namespace {

constexpr const char* Title = "Kivirivi";
constexpr int DefaultWidth = 960;
constexpr int DefaultHeight = 720;

SDL_Window* window = nullptr;
double lastPoll = 0;

// Full screen without a window manager: the window covers the screen, and was this before.
bool coveringScreen = false;
SDL_Rect windowed{};

void HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: EndProgram(0);
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // The surface of the new size, which the next present plans for.
      SDL_GetWindowSurface(window);
      RepaintWindow();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED: RepaintWindow(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST: UpdateMouseCapture(); break;
    default: break;
  }
}

void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: EndProgram(0);
    case SDL_WINDOWEVENT: HandleWindowEvent(event.window); break;
    case SDL_KEYDOWN: HandleKeyDown(event.key); break;
    case SDL_TEXTINPUT: HandleTextInput(event.text); break;
    case SDL_MOUSEMOTION: HandleMouseMotion(event.motion); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: HandleMouseButton(event.button); break;
    default: break;
  }
}

// Window points a source pixel on one axis of the picture; 1 where a size is 0.
double PointsPerPixel(int viewportPixels, int windowPoints, int surfacePixels, int sourcePixels) {
  if (viewportPixels <= 0 || windowPoints <= 0 || surfacePixels <= 0 || sourcePixels <= 0)
    return 1.0;
  return static_cast<double>(viewportPixels) * windowPoints / surfacePixels / sourcePixels;
}

}  // namespace

void OpenWindow() {
  if (window) return;
  PrepareSdl();
  InitVideo();
  window = SDL_CreateWindow(Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, DefaultWidth,
                            DefaultHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) ErrorExit(std::string("no display: ") + SDL_GetError());
  RepaintWindow();
  UpdateMouseCapture();
}

bool WindowOpen() { return window != nullptr; }

SDL_Window* Window() { return window; }

void CloseWindow() {
  if (!window) return;
  SDL_DestroyWindow(window);
  window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void PumpEvents() {
  EndIfSignalled();
  if (!window) return;
  lastPoll = Now();
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  EndIfSignalled();
}

void PumpEventsUnlessPolledWithin(double seconds) {
  if (Now() - lastPoll >= seconds) PumpEvents();
}

// The 4:3 picture in the surface, or nothing where the window is too small to show it.
bool DrawnPicture(Viewport& view, int& surfaceWidth, int& surfaceHeight) {
  const SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!surface) return false;
  surfaceWidth = surface->w;
  surfaceHeight = surface->h;
  view = FitFourToThree(surface->w, surface->h);
  return view.Width > 0 && view.Height > 0;
}

double PointsPerPixelAcross(int sourceWidth) {
  Viewport view{};
  int pixels = 0, unused = 0, points = 0;
  if (!DrawnPicture(view, pixels, unused)) return 1.0;
  SDL_GetWindowSize(window, &points, &unused);
  return PointsPerPixel(view.Width, points, pixels, sourceWidth);
}

double PointsPerPixelDown(int sourceHeight) {
  Viewport view{};
  int pixels = 0, unused = 0, points = 0;
  if (!DrawnPicture(view, unused, pixels)) return 1.0;
  SDL_GetWindowSize(window, &unused, &points);
  return PointsPerPixel(view.Height, points, pixels, sourceHeight);
}

void ToggleFullscreen() {
  if (coveringScreen) {
    SDL_SetWindowSize(window, windowed.w, windowed.h);
    SDL_SetWindowPosition(window, windowed.x, windowed.y);
    coveringScreen = false;
  } else if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
    SDL_SetWindowFullscreen(window, 0);
  } else if (WindowManagerPresent(window)) {
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    // SDL would take a size the window never gets, and draw a picture cut to it.
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen) != 0) return;
    SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
    SDL_GetWindowSize(window, &windowed.w, &windowed.h);
    SDL_SetWindowPosition(window, screen.x, screen.y);
    SDL_SetWindowSize(window, screen.w, screen.h);
    coveringScreen = true;
  }
  RepaintWindow();
}

bool WindowHasFocus() { return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS); }

}  // namespace sdl
