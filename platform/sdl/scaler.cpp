#include "platform/sdl/scaler.h"

#include <algorithm>
#include <cstring>

namespace sdl {
namespace {

constexpr uint32_t WeightOne = 256;
constexpr uint32_t Black = 0;

// Per byte, so that the compiler can blend many channels at once.
void BlendRow(const uint32_t* first, const uint32_t* second, uint32_t weight, uint32_t* out,
              int pixels) {
  const auto* a = reinterpret_cast<const uint8_t*>(first);
  const auto* b = reinterpret_cast<const uint8_t*>(second);
  auto* o = reinterpret_cast<uint8_t*>(out);
  const auto wa = static_cast<uint16_t>(WeightOne - weight);
  const auto wb = static_cast<uint16_t>(weight);
  const int bytes = pixels * 4;
  for (int i = 0; i < bytes; ++i)
    o[i] = static_cast<uint8_t>((a[i] * wa + b[i] * wb + WeightOne / 2) >> 8);
}

uint32_t BlendPixel(uint32_t a, uint32_t b, uint32_t weight) {
  const uint32_t wa = WeightOne - weight;
  const uint32_t redBlue = ((a & 0xFF00FF) * wa + (b & 0xFF00FF) * weight + 0x800080) >> 8;
  const uint32_t green = ((a & 0x00FF00) * wa + (b & 0x00FF00) * weight + 0x008000) >> 8;
  return (redBlue & 0xFF00FF) | (green & 0x00FF00);
}

// One source row through the colour table and across to the viewport's width.
const uint32_t* PrescaledRow(Scaler& s, const uint8_t* source, const uint32_t* colours, int row) {
  const int slot = row & 1;
  std::vector<uint32_t>& out = s.Prescaled[slot];
  if (s.PrescaledRow[slot] == row) return out.data();
  const uint8_t* indices = source + static_cast<std::size_t>(row) * s.SourceWidth;
  for (int x = 0; x < s.SourceWidth; ++x) s.Converted[x] = colours[indices[x]];
  const uint32_t* converted = s.Converted.data();
  for (int x = 0; x < s.View.Width; ++x) {
    const ScaleTap& tap = s.Columns[x];
    out[x] = tap.Weight == 0 ? converted[tap.First]
                             : BlendPixel(converted[tap.First], converted[tap.Second], tap.Weight);
  }
  s.PrescaledRow[slot] = row;
  return out.data();
}

}  // namespace

Viewport FitFourToThree(int outWidth, int outHeight) {
  Viewport v{};
  if (outWidth * 3 >= outHeight * 4) {
    v.Height = outHeight;
    v.Width = outHeight * 4 / 3;
  } else {
    v.Width = outWidth;
    v.Height = outWidth * 3 / 4;
  }
  v.X = (outWidth - v.Width) / 2;
  v.Y = (outHeight - v.Height) / 2;
  return v;
}

// Output position i samples the whole-multiple picture at its centre, (i + 1/2) * N / m - 1/2,
// kept as the exact fraction num / den.
std::vector<ScaleTap> PlanAxis(int sourceLength, int outLength) {
  std::vector<ScaleTap> taps;
  if (sourceLength <= 0 || outLength <= 0) return taps;
  const int64_t multiple = std::max(1, outLength / sourceLength);
  const int64_t whole = multiple * sourceLength;
  const int64_t den = 2 * int64_t{outLength};
  taps.reserve(outLength);
  for (int64_t i = 0; i < outLength; ++i) {
    const int64_t num = (2 * i + 1) * whole - outLength;
    const int64_t at = num <= 0 ? 0 : num / den;
    const int64_t frac = num <= 0 ? 0 : num % den;
    const int first = static_cast<int>(at / multiple);
    const int second = static_cast<int>(std::min(at + 1, whole - 1) / multiple);
    const auto weight = static_cast<uint32_t>((frac * WeightOne + den / 2) / den);
    if (first == second || weight == 0)
      taps.push_back({first, first, 0});
    else if (weight == WeightOne)
      taps.push_back({second, second, 0});
    else
      taps.push_back({first, second, weight});
  }
  return taps;
}

void PlanScaler(Scaler& s, int sourceWidth, int sourceHeight, int outWidth, int outHeight) {
  if (s.SourceWidth == sourceWidth && s.SourceHeight == sourceHeight && s.OutWidth == outWidth &&
      s.OutHeight == outHeight)
    return;
  s.SourceWidth = sourceWidth;
  s.SourceHeight = sourceHeight;
  s.OutWidth = outWidth;
  s.OutHeight = outHeight;
  s.View = FitFourToThree(outWidth, outHeight);
  s.Columns = PlanAxis(sourceWidth, s.View.Width);
  s.Rows = PlanAxis(sourceHeight, s.View.Height);
  s.Converted.assign(sourceWidth, Black);
  for (auto& row : s.Prescaled) row.assign(s.View.Width, Black);
}

void ScaleFrame(Scaler& s, const uint8_t* source, const uint32_t* colours, uint32_t* out,
                int pitch) {
  // A new frame: what was prescaled belongs to the last one.
  s.PrescaledRow[0] = s.PrescaledRow[1] = -1;
  const int right = s.View.X + s.View.Width;
  const std::size_t rowBytes = static_cast<std::size_t>(s.View.Width) * sizeof(uint32_t);
  for (int y = 0; y < s.OutHeight; ++y) {
    uint32_t* line = out + static_cast<std::size_t>(y) * pitch;
    const int row = y - s.View.Y;
    if (row < 0 || row >= s.View.Height) {
      std::fill(line, line + s.OutWidth, Black);
      continue;
    }
    std::fill(line, line + s.View.X, Black);
    std::fill(line + right, line + s.OutWidth, Black);
    const ScaleTap& tap = s.Rows[row];
    const uint32_t* first = PrescaledRow(s, source, colours, tap.First);
    if (tap.Weight == 0)
      std::memcpy(line + s.View.X, first, rowBytes);
    else
      BlendRow(first, PrescaledRow(s, source, colours, tap.Second), tap.Weight, line + s.View.X,
               s.View.Width);
  }
}

}  // namespace sdl
