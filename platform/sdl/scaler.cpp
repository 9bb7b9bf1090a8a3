#include "platform/sdl/scaler.h"

#include <algorithm>

namespace sdl {
namespace {

constexpr uint32_t WeightOne = 256;
constexpr uint32_t Black = 0;

// The blends are the hottest loop of a frame; where the CPU has wider vectors, use them.
#if defined(__x86_64__)
#define WIDEST_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define WIDEST_VECTORS
#endif

// Two channels at a time in one 32-bit lane (red and blue, then green): each product stays
// below 2^16, so the lanes cannot spill into each other, and the result is the per-channel
// (a * (256 - w) + b * w + 128) / 256 exactly. The compiler makes eight pixels a step of it.
WIDEST_VECTORS void BlendRow(const uint32_t* __restrict first, const uint32_t* __restrict second,
                             uint32_t weight, uint32_t* __restrict out, int pixels) {
  const uint32_t wa = WeightOne - weight;
  const uint32_t wb = weight;
  for (int i = 0; i < pixels; ++i) {
    const uint32_t a = first[i], b = second[i];
    const uint32_t redBlue =
        (((a & 0xFF00FFu) * wa + (b & 0xFF00FFu) * wb + 0x800080u) >> 8) & 0xFF00FFu;
    const uint32_t green =
        (((a & 0x00FF00u) * wa + (b & 0x00FF00u) * wb + 0x008000u) >> 8) & 0x00FF00u;
    out[i] = redBlue | green;
  }
}

// A plain loop: on this kind of host, memcpy's string instructions copy a row at half the speed.
WIDEST_VECTORS void CopyRow(const uint32_t* __restrict from, uint32_t* __restrict to, int pixels) {
  for (int i = 0; i < pixels; ++i) to[i] = from[i];
}

// Every column a blend of its two source pixels, by its own weight a byte.
WIDEST_VECTORS void BlendColumns(const uint32_t* __restrict first,
                                 const uint32_t* __restrict second,
                                 const uint8_t* __restrict weights, uint32_t* __restrict out,
                                 int pixels) {
  const auto* a = reinterpret_cast<const uint8_t*>(first);
  const auto* b = reinterpret_cast<const uint8_t*>(second);
  auto* o = reinterpret_cast<uint8_t*>(out);
  const int bytes = pixels * 4;
  for (int i = 0; i < bytes; ++i) {
    const uint16_t wb = weights[i];
    o[i] = static_cast<uint8_t>((a[i] * (WeightOne - wb) + b[i] * wb + WeightOne / 2) >> 8);
  }
}

// A whole multiple without blends, where the compiler can unroll the repeat.
template <int Repeat>
void ExpandRowBy(const uint8_t* __restrict indices, const uint32_t* __restrict colours, int count,
                 uint32_t* __restrict out) {
  for (int x = 0; x < count; ++x) {
    const uint32_t colour = colours[indices[x]];
    for (int n = 0; n < Repeat; ++n) *out++ = colour;
  }
}

// Viewport columns [x0, x1) of one source row, each a blend of its two source pixels.
void GatherAndBlend(Scaler& s, const uint8_t* __restrict indices,
                    const uint32_t* __restrict colours, int x0, int x1, uint32_t* out) {
  uint32_t* __restrict firsts = s.Firsts.data();
  uint32_t* __restrict seconds = s.Seconds.data();
  const int* first = s.ColumnFirst.data();
  const int* second = s.ColumnSecond.data();
  for (int x = x0; x < x1; ++x) {
    firsts[x - x0] = colours[indices[first[x]]];
    seconds[x - x0] = colours[indices[second[x]]];
  }
  BlendColumns(firsts, seconds, s.ByteWeights.data() + 4 * x0, out, x1 - x0);
}

// Viewport columns [x0, x1) of one source row, for the few pixels a partial frame changes.
void PrescaleSpan(Scaler& s, const uint8_t* source, const uint32_t* colours, int row, int x0,
                  int x1, uint32_t* out) {
  const uint8_t* indices = source + static_cast<std::size_t>(row) * s.SourceWidth;
  if (s.WholeRun == 0) {
    GatherAndBlend(s, indices, colours, x0, x1, out);
    return;
  }
  // Run by run of equal output pixels, the first and last perhaps cut.
  const int run = s.WholeRun;
  int column = x0 / run;
  int left = run - x0 % run;
  for (int x = x0; x < x1; left = run) {
    const uint32_t colour = colours[indices[column++]];
    for (int n = std::min(left, x1 - x); n > 0; --n) out[x++ - x0] = colour;
  }
}

// One source row through the colour table and across to the viewport's width.
const uint32_t* PrescaledRow(Scaler& s, const uint8_t* source, const uint32_t* colours, int row) {
  const int slot = row & 1;
  uint32_t* out = s.Prescaled[slot].data();
  if (s.PrescaledRow[slot] == row) return out;
  s.PrescaledRow[slot] = row;
  const uint8_t* indices = source + static_cast<std::size_t>(row) * s.SourceWidth;
  switch (s.WholeRun) {
    case 2: ExpandRowBy<2>(indices, colours, s.SourceWidth, out); break;
    case 3: ExpandRowBy<3>(indices, colours, s.SourceWidth, out); break;
    case 4: ExpandRowBy<4>(indices, colours, s.SourceWidth, out); break;
    default: GatherAndBlend(s, indices, colours, 0, s.View.Width, out); break;
  }
  return out;
}

// Columns a source pixel, when that is one whole number for all and nothing blends.
int WholeRunOf(const std::vector<ScaleTap>& columns, int sourceWidth) {
  std::vector<int> runs(sourceWidth, 0);
  for (const ScaleTap& tap : columns) {
    if (tap.Weight != 0) return 0;
    ++runs[tap.First];
  }
  const bool same = std::all_of(runs.begin(), runs.end(), [&](int run) { return run == runs[0]; });
  return same && !runs.empty() ? runs[0] : 0;
}

constexpr int Unreached = 1 << 30;

// For each source position, the first and one past the last output position that samples it.
void PlanReach(const std::vector<ScaleTap>& taps, int sourceLength, std::vector<int>& begin,
               std::vector<int>& end) {
  begin.assign(sourceLength, Unreached);
  end.assign(sourceLength, 0);
  for (int i = 0; i < static_cast<int>(taps.size()); ++i)
    for (int source : {taps[i].First, taps[i].Second}) {
      begin[source] = std::min(begin[source], i);
      end[source] = std::max(end[source], i + 1);
    }
}

// The output positions [from, to) that sample any of the source positions [first, last).
void Reach(const std::vector<int>& begin, const std::vector<int>& end, int first, int last,
           int& from, int& to) {
  from = Unreached;
  to = 0;
  for (int i = std::max(first, 0); i < std::min<int>(last, static_cast<int>(begin.size())); ++i) {
    from = std::min(from, begin[i]);
    to = std::max(to, end[i]);
  }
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

Viewport FitPicture(Fit fit, int sourceWidth, int sourceHeight, int outWidth, int outHeight) {
  const Viewport fourToThree = FitFourToThree(outWidth, outHeight);
  if (fit != Fit::WholeMultiples || sourceWidth <= 0 || sourceHeight <= 0 ||
      fourToThree.Width < sourceWidth || fourToThree.Height < sourceHeight)
    return fourToThree;
  const int width = fourToThree.Width / sourceWidth * sourceWidth;
  const int height = fourToThree.Height / sourceHeight * sourceHeight;
  return {(outWidth - width) / 2, (outHeight - height) / 2, width, height};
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

bool PlanScaler(Scaler& s, int sourceWidth, int sourceHeight, int outWidth, int outHeight,
                Fit fit) {
  if (s.SourceWidth == sourceWidth && s.SourceHeight == sourceHeight && s.OutWidth == outWidth &&
      s.OutHeight == outHeight && s.Fitting == fit)
    return false;
  s.SourceWidth = sourceWidth;
  s.SourceHeight = sourceHeight;
  s.OutWidth = outWidth;
  s.OutHeight = outHeight;
  s.Fitting = fit;
  s.View = FitPicture(fit, sourceWidth, sourceHeight, outWidth, outHeight);
  s.Columns = PlanAxis(sourceWidth, s.View.Width);
  s.Rows = PlanAxis(sourceHeight, s.View.Height);
  s.WholeRun = WholeRunOf(s.Columns, sourceWidth);
  s.ColumnFirst.clear();
  s.ColumnSecond.clear();
  s.ByteWeights.clear();
  for (const ScaleTap& tap : s.Columns) {
    s.ColumnFirst.push_back(tap.First);
    s.ColumnSecond.push_back(tap.Second);
    s.ByteWeights.insert(s.ByteWeights.end(), 4, static_cast<uint8_t>(tap.Weight));
  }
  PlanReach(s.Columns, sourceWidth, s.ColumnReachBegin, s.ColumnReachEnd);
  PlanReach(s.Rows, sourceHeight, s.RowReachBegin, s.RowReachEnd);
  s.Firsts.assign(s.View.Width, Black);
  s.Seconds.assign(s.View.Width, Black);
  for (auto& row : s.Prescaled) row.assign(s.View.Width, Black);
  return true;
}

void ScaleFrame(Scaler& s, const uint8_t* source, const uint32_t* colours, uint32_t* out,
                int pitch) {
  // A new frame: what was prescaled belongs to the last one.
  s.PrescaledRow[0] = s.PrescaledRow[1] = -1;
  const int right = s.View.X + s.View.Width;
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
      CopyRow(first, line + s.View.X, s.View.Width);
    else
      BlendRow(first, PrescaledRow(s, source, colours, tap.Second), tap.Weight, line + s.View.X,
               s.View.Width);
  }
}

void ScaleChanged(Scaler& s, const uint8_t* source, const uint32_t* colours,
                  const std::vector<SourceRect>& changed, uint32_t* out, int pitch,
                  std::vector<OutRect>& covered) {
  covered.clear();
  for (const SourceRect& rect : changed) {
    int x0, x1, y0, y1;
    Reach(s.ColumnReachBegin, s.ColumnReachEnd, rect.Left, rect.Right, x0, x1);
    Reach(s.RowReachBegin, s.RowReachEnd, rect.Top, rect.Bottom, y0, y1);
    if (x0 >= x1 || y0 >= y1) continue;
    for (int y = y0; y < y1; ++y) {
      uint32_t* line = out + static_cast<std::size_t>(s.View.Y + y) * pitch + s.View.X + x0;
      const ScaleTap& tap = s.Rows[y];
      if (tap.Weight == 0) {
        PrescaleSpan(s, source, colours, tap.First, x0, x1, line);
        continue;
      }
      PrescaleSpan(s, source, colours, tap.First, x0, x1, s.Prescaled[0].data());
      PrescaleSpan(s, source, colours, tap.Second, x0, x1, s.Prescaled[1].data());
      BlendRow(s.Prescaled[0].data(), s.Prescaled[1].data(), tap.Weight, line, x1 - x0);
    }
    covered.push_back({s.View.X + x0, s.View.Y + y0, x1 - x0, y1 - y0});
  }
  // The rows at hand were used for spans.
  s.PrescaledRow[0] = s.PrescaledRow[1] = -1;
}

}  // namespace sdl
