// The window: its surface, our own scaler into it, and the events that arrive there.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/scaler.h"

namespace sdl {
namespace {

constexpr const char* Title = "Kivirivi";
constexpr int DefaultWidth = 960;
constexpr int DefaultHeight = 720;

SDL_Window* window = nullptr;
Scaler scaler;
std::vector<uint32_t> converted;  // for a surface that is not XRGB8888

// The picture presented last, so that a frame presents only what differs from it.
std::vector<uint8_t> shownIndices;
std::vector<uint32_t> shownColours;
bool wholeFrameDue = true;
double lastPoll = 0;

// Full screen without a window manager: the window covers the screen, and was this before.
bool coveringScreen = false;
SDL_Rect windowed{};
std::vector<SourceRect> changedRects;
std::vector<OutRect> coveredRects;
std::vector<SDL_Rect> updateRects;

bool IsXrgb(const SDL_Surface* surface) {
  const uint32_t format = surface->format->format;
  return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      EndProgram(0);
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // The surface of the new size, which the next present plans for.
      SDL_GetWindowSurface(window);
      RepaintWindow();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
      RepaintWindow();
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      UpdateMouseCapture();
      break;
    default:
      break;
  }
}

void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      EndProgram(0);
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event.key);
      break;
    case SDL_TEXTINPUT:
      HandleTextInput(event.text);
      break;
    case SDL_MOUSEMOTION:
      HandleMouseMotion(event.motion);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      HandleMouseButton(event.button);
      break;
    default:
      break;
  }
}

// Window points a source pixel on one axis of the picture; 1 where a size is 0.
double PointsPerPixel(int viewportPixels, int windowPoints, int surfacePixels, int sourcePixels) {
  if (viewportPixels <= 0 || windowPoints <= 0 || surfacePixels <= 0 || sourcePixels <= 0)
    return 1.0;
  return static_cast<double>(viewportPixels) * windowPoints / surfacePixels / sourcePixels;
}

// Beyond a quarter of the picture changed, a whole frame is cheaper than its rectangles.
constexpr std::size_t WholeFrameShare = 4;

std::size_t ChangedArea() {
  std::size_t area = 0;
  for (const SourceRect& r : changedRects)
    area += static_cast<std::size_t>(r.Right - r.Left) * (r.Bottom - r.Top);
  return area;
}

bool ColoursChanged(const uint32_t* colours) {
  return shownColours.size() != 256 || !std::equal(colours, colours + 256, shownColours.begin());
}

void Remember(const uint8_t* indices, std::size_t pixels, const uint32_t* colours) {
  shownIndices.assign(indices, indices + pixels);
  shownColours.assign(colours, colours + 256);
}

void Present(bool whole) {
  if (whole) {
    SDL_UpdateWindowSurface(window);
    return;
  }
  updateRects.clear();
  for (const OutRect& r : coveredRects) updateRects.push_back({r.X, r.Y, r.Width, r.Height});
  SDL_UpdateWindowSurfaceRects(window, updateRects.data(), static_cast<int>(updateRects.size()));
}

void Scale(SDL_Surface* surface, const uint8_t* indices, const uint32_t* colours, bool whole) {
  if (IsXrgb(surface)) {
    auto* pixels = static_cast<uint32_t*>(surface->pixels);
    if (whole)
      ScaleFrame(scaler, indices, colours, pixels, surface->pitch / 4);
    else
      ScaleChanged(scaler, indices, colours, changedRects, pixels, surface->pitch / 4,
                   coveredRects);
    return;
  }
  // The XRGB copy keeps the last frame, so that only the changed rectangles are converted.
  const int w = surface->w;
  auto* bytes = static_cast<uint8_t*>(surface->pixels);
  if (whole) {
    converted.resize(static_cast<std::size_t>(w) * surface->h);
    ScaleFrame(scaler, indices, colours, converted.data(), w);
    coveredRects.assign(1, {0, 0, w, surface->h});
  } else {
    ScaleChanged(scaler, indices, colours, changedRects, converted.data(), w, coveredRects);
  }
  const int bytesPerPixel = surface->format->BytesPerPixel;
  for (const OutRect& r : coveredRects)
    SDL_ConvertPixels(r.Width, r.Height, SDL_PIXELFORMAT_RGB888,
                      converted.data() + static_cast<std::size_t>(r.Y) * w + r.X, w * 4,
                      surface->format->format,
                      bytes + static_cast<std::size_t>(r.Y) * surface->pitch + r.X * bytesPerPixel,
                      surface->pitch);
}

}  // namespace

void OpenWindow() {
  if (window) return;
  PrepareSdl();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    ErrorExit(std::string("no display: ") + SDL_GetError());
  window = SDL_CreateWindow(Title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, DefaultWidth,
                            DefaultHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) ErrorExit(std::string("no display: ") + SDL_GetError());
  RepaintWindow();
  UpdateMouseCapture();
}

bool WindowOpen() { return window != nullptr; }

void CloseWindow() {
  if (!window) return;
  SDL_DestroyWindow(window);
  window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void PumpEvents() {
  if (EndRequested()) EndProgram(0);
  if (!window) return;
  lastPoll = Now();
  ForgetReportedPresses();
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  if (EndRequested()) EndProgram(0);
}

void PumpEventsUnlessPolledWithin(double seconds) {
  if (Now() - lastPoll >= seconds) PumpEvents();
}

void ShowPicture(const uint8_t* indices, int width, int height, const uint32_t* colours,
                 Fit fit) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  const bool replanned = PlanScaler(scaler, width, height, surface->w, surface->h, fit);
  bool whole =
      wholeFrameDue || replanned || shownIndices.size() != pixels || ColoursChanged(colours);
  if (!whole) {
    FindChangedRects(shownIndices.data(), indices, width, height, changedRects);
    if (changedRects.empty()) return;
    // Much of the picture changed (a zoom, a new screen): the whole frame is the faster way.
    whole = ChangedArea() * WholeFrameShare > pixels;
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  Scale(surface, indices, colours, whole);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  Present(whole);
  Remember(indices, pixels, colours);
  wholeFrameDue = false;
}

void RepaintWindow() { wholeFrameDue = true; }

bool RepaintDue() { return wholeFrameDue; }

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
