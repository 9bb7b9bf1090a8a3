// The window: its surface, our own scaler into it, and the events that arrive there.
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

bool IsXrgb(const SDL_Surface* surface) {
  const uint32_t format = surface->format->format;
  return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      EndProgram(0);
    case SDL_WINDOWEVENT_SIZE_CHANGED:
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

// Window points per drawable pixel: 1 unless the desktop scales the window.
double PointsPerDrawablePixel() {
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetWindowSizeInPixels(window, &pw, &ph);
  return pw > 0 ? static_cast<double>(w) / pw : 1.0;
}

Viewport DrawableViewport() {
  int pw = 0, ph = 0;
  SDL_GetWindowSizeInPixels(window, &pw, &ph);
  return FitFourToThree(pw, ph);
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

void CloseWindow() {
  if (!window) return;
  SDL_DestroyWindow(window);
  window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void PumpEvents() {
  EndIfSignalled();
  if (!window) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
  EndIfSignalled();
}

void ShowPicture(const uint8_t* indices, int width, int height, const uint32_t* colours) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  PlanScaler(scaler, width, height, surface->w, surface->h);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  if (IsXrgb(surface)) {
    ScaleFrame(scaler, indices, colours, static_cast<uint32_t*>(surface->pixels),
               surface->pitch / 4);
  } else {
    converted.resize(static_cast<std::size_t>(surface->w) * surface->h);
    ScaleFrame(scaler, indices, colours, converted.data(), surface->w);
    SDL_ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_RGB888, converted.data(),
                      surface->w * 4, surface->format->format, surface->pixels, surface->pitch);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_UpdateWindowSurface(window);
}

double PointsPerPixelAcross(int sourceWidth) {
  return DrawableViewport().Width * PointsPerDrawablePixel() / sourceWidth;
}

double PointsPerPixelDown(int sourceHeight) {
  return DrawableViewport().Height * PointsPerDrawablePixel() / sourceHeight;
}

void ToggleFullscreen() {
  const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  RepaintWindow();
}

bool WindowHasFocus() { return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS); }

}  // namespace sdl
