// The floor of presenting: a bare SDL2 window that shows a 320 x 200 indexed frame at the
// VGA's 70.086 Hz, through the same window surface and scaler as the game, and nothing else.
// One pixel changes every frame, so every frame is a real present. Runs until the window
// is closed or the process is told to end.
#include <SDL.h>
#include <sys/prctl.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/sdl/scaler.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int WindowWidth = 960;
constexpr int WindowHeight = 720;
constexpr int FrameWidth = 320;
constexpr int FrameHeight = 200;
constexpr int FramePixels = FrameWidth * FrameHeight;
constexpr double RetraceHz = 70.086;
// Paced as the game paces its retrace: a small timer slack, so that a sleep wakes up late
// by some tens of microseconds, and only that much is spun.
constexpr unsigned long TimerSlackNanoseconds = 1000;
constexpr auto SpinTime = std::chrono::microseconds(60);

// Diagonal bands through a colour ramp, so that every row and column has content.
std::vector<uint8_t> StartFrame() {
  std::vector<uint8_t> frame(FramePixels);
  for (int y = 0; y < FrameHeight; ++y)
    for (int x = 0; x < FrameWidth; ++x) frame[y * FrameWidth + x] = static_cast<uint8_t>(x + y);
  return frame;
}

std::vector<uint32_t> RampColours() {
  std::vector<uint32_t> colours(256);
  for (uint32_t i = 0; i < 256; ++i) colours[i] = i << 16 | (255 - i) << 8 | (i * 7 & 0xFF);
  return colours;
}

// Like the VGA, a late frame waits for the next retrace rather than catching up.
Clock::time_point NextRetraceAfter(Clock::time_point epoch, Clock::duration period) {
  return epoch + ((Clock::now() - epoch) / period + 1) * period;
}

void SleepUntil(Clock::time_point when) {
  std::this_thread::sleep_until(when - SpinTime);
  while (Clock::now() < when) {
  }
}

bool QuitWaiting() {
  SDL_Event event;
  while (SDL_PollEvent(&event))
    if (event.type == SDL_QUIT) return true;
  return false;
}

bool IsXrgb(const SDL_Surface* surface) {
  const uint32_t format = surface->format->format;
  return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

bool Present(SDL_Window* window, sdl::Scaler& scaler, const uint8_t* frame,
             const uint32_t* colours) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || !IsXrgb(surface)) return false;
  sdl::PlanScaler(scaler, FrameWidth, FrameHeight, surface->w, surface->h);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  sdl::ScaleFrame(scaler, frame, colours, static_cast<uint32_t*>(surface->pixels),
                  surface->pitch / 4);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return SDL_UpdateWindowSurface(window) == 0;
}

}  // namespace

int main() {
  // The game's presentation path: without the hint the window surface is an OpenGL renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  prctl(PR_SET_TIMERSLACK, TimerSlackNanoseconds);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "present_floor: no display: %s\n", SDL_GetError());
    return 2;
  }
  SDL_Window* window =
      SDL_CreateWindow("present_floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WindowWidth,
                       WindowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::fprintf(stderr, "present_floor: no window: %s\n", SDL_GetError());
    return 2;
  }

  std::vector<uint8_t> frame = StartFrame();
  const std::vector<uint32_t> colours = RampColours();
  sdl::Scaler scaler;
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / RetraceHz));
  const Clock::time_point epoch = Clock::now();
  for (int pixel = 0;; pixel = (pixel + 1) % FramePixels) {
    SleepUntil(NextRetraceAfter(epoch, period));
    if (QuitWaiting()) break;
    ++frame[pixel];
    if (!Present(window, scaler, frame.data(), colours.data())) {
      std::fprintf(stderr, "present_floor: cannot present: %s\n", SDL_GetError());
      return 2;
    }
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
