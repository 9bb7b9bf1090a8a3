// Presenting into the window's surface with our own scaler: a whole frame after a repaint or
// a change of size or colours, else only the rectangles that differ from the last frame.
#include <algorithm>
#include <vector>

#include "platform/sdl/backend.h"
#include "platform/sdl/scaler.h"

namespace sdl {
namespace {

Scaler scaler;
std::vector<uint32_t> converted;  // for a surface that is not XRGB8888

// The picture presented last, so that a frame presents only what differs from it.
std::vector<uint8_t> shownIndices;
std::vector<uint32_t> shownColours;
bool wholeFrameDue = true;
std::vector<SourceRect> changedRects;
std::vector<OutRect> coveredRects;
std::vector<SDL_Rect> updateRects;

bool IsXrgb(const SDL_Surface* surface) {
  const uint32_t format = surface->format->format;
  return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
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
    SDL_UpdateWindowSurface(Window());
    return;
  }
  updateRects.clear();
  for (const OutRect& r : coveredRects) updateRects.push_back({r.X, r.Y, r.Width, r.Height});
  SDL_UpdateWindowSurfaceRects(Window(), updateRects.data(), static_cast<int>(updateRects.size()));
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

void ShowPicture(const uint8_t* indices, int width, int height, const uint32_t* colours, Fit fit) {
  SDL_Surface* surface = SDL_GetWindowSurface(Window());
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

}  // namespace sdl
