/*
 * Synthesises instrument samples from formulas. Each builder hands Render a function of the sample
 * number; Render scales the result to a common peak in signed bytes, and Looped or OneShot wraps
 * those bytes with a name. A looped tone repeats its whole sample, so its wave must fill the loop
 * with a whole number of cycles or the seam would click. The drums keep their noise state in
 * locals with fixed seeds, so repeated calls give the same bytes.
 */
#include "tools/makedata/instruments.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace makedata {

namespace {

constexpr double Pi = 3.14159265358979;
constexpr int Cycle = 32;
constexpr int BassCycle = 64;
constexpr double DrumRate = 16574;  // C-3 on a PAL Amiga
constexpr double PeakLevel = 120;

// A waveform given by a function of time in samples, scaled to the peak level.
std::vector<int8_t> Render(int length, const std::function<double(int)>& wave) {
  // Two passes, because the scale is known only once the whole wave has been computed. The tiny
  // starting peak keeps a silent wave from dividing by zero.
  std::vector<double> raw(length);
  double peak = 1e-9;
  for (int i = 0; i < length; ++i) {
    // Called once per sample in rising order; the noise drums rely on this, since their functions
    // carry state from one sample to the next.
    raw[i] = wave(i);
    peak = std::max(peak, std::fabs(raw[i]));
  }
  std::vector<int8_t> out(length);
  // The loudest sample lands on 120 or -120, so the cast to a signed byte cannot overflow.
  for (int i = 0; i < length; ++i)
    out[i] = static_cast<int8_t>(std::lround(raw[i] / peak * PeakLevel));
  return out;
}

// Band-limited sum of harmonics with the given amplitude of harmonic k.
double Harmonics(double phase, int count, const std::function<double(int)>& amplitude) {
  double sum = 0;
  for (int k = 1; k <= count; ++k) sum += amplitude(k) * std::sin(2 * Pi * k * phase);
  return sum;
}

// Amplitude of harmonic k in a pulse wave of the given duty. At duty 0.5 the even harmonics
// vanish: for k = 2 the sine is taken at pi.
double PulseHarmonic(int k, double duty) { return std::sin(Pi * k * duty) / k; }

Instrument Looped(std::string name, std::vector<int8_t> data) {
  Instrument instrument;
  instrument.Name = std::move(name);
  // Must be read before the data is moved away; a loop length of 0 would turn the tone into a
  // one-shot.
  instrument.LoopLength = static_cast<int>(data.size());
  instrument.Data = std::move(data);
  return instrument;
}

// One-shots begin with two zero bytes: trackers park a stopped voice there.
Instrument OneShot(std::string name, std::vector<int8_t> data) {
  // The module format counts lengths in words of two bytes, so an odd sample gets one more. The
  // data must not be empty, or there would be no bytes to clear below.
  if (data.size() % 2) data.push_back(0);
  data[0] = data[1] = 0;
  Instrument instrument;
  instrument.Name = std::move(name);
  instrument.Data = std::move(data);
  return instrument;
}

// The same noise on every run.
struct Noise {
  uint32_t State;
  double Next() {
    // Relies on unsigned wrap-around at 32 bits. The upper 24 bits are then mapped to -1 up to
    // just below 1.
    State = State * 1664525u + 1013904223u;
    return (State >> 8) / double(1 << 24) * 2 - 1;
  }
};

}  // namespace

Instrument PulseLead(double duty) {
  return Looped("pulse", Render(Cycle, [=](int i) {
                  return Harmonics(i / double(Cycle), 12,
                                   [=](int k) { return PulseHarmonic(k, duty); });
                }));
}

Instrument SawLead() {
  return Looped("saw", Render(Cycle, [](int i) {
                  return Harmonics(i / double(Cycle), 12, [](int k) { return 1.0 / k; });
                }));
}

Instrument Flute() {
  return Looped("flute", Render(Cycle, [](int i) {
                  const double p = i / double(Cycle);
                  return std::sin(2 * Pi * p) + 0.18 * std::sin(4 * Pi * p) +
                         0.06 * std::sin(6 * Pi * p);
                }));
}

Instrument Accordion() {
  constexpr int Cycles = 64;  // the second reed makes 65 cycles in the same loop
  const int length = Cycle * Cycles;
  return Looped("accordion", Render(length, [=](int i) {
                  // Over the 2048 samples a runs 64 cycles and b runs 65, so both reeds are back
                  // in phase at the seam and one full beat fits the loop.
                  const double a = i / double(Cycle), b = i * (Cycles + 1) / double(length);
                  auto reed = [](double p) {
                    return Harmonics(
                        p, 10, [](int k) { return PulseHarmonic(k, 0.4) * (k < 5 ? 1 : 0.6); });
                  };
                  return reed(a) + 0.8 * reed(b);
                }));
}

Instrument StringPad() {
  constexpr int Cycles = 64;
  const int length = Cycle * Cycles;
  return Looped("strings", Render(length, [=](int i) {
                  double sum = 0;
                  // Three voices of 63, 64 and 65 cycles: each is whole, so the detuned sum still
                  // loops without a jump.
                  for (int detune : {-1, 0, 1}) {
                    const double p = i * (Cycles + detune) / double(length);
                    sum += Harmonics(p, 8, [](int k) { return 1.0 / (k * std::sqrt(k)); });
                  }
                  return sum;
                }));
}

Instrument SawBass() {
  return Looped("bass", Render(BassCycle, [](int i) {
                  return Harmonics(i / double(BassCycle), 10,
                                   [](int k) { return 1.0 / (k * (1 + 0.15 * k)); });
                }));
}

Instrument SineBass() {
  return Looped("round bass", Render(BassCycle, [](int i) {
                  const double p = i / double(BassCycle);
                  return std::sin(2 * Pi * p) + 0.25 * std::sin(4 * Pi * p) +
                         0.08 * std::sin(6 * Pi * p);
                }));
}

Instrument Pluck() {
  constexpr int Length = 9000;
  return OneShot("pluck", Render(Length, [](int i) {
                   const double t = i / double(Cycle);  // in cycles
                   const double attack = std::min(1.0, i / 6.0);
                   return attack * Harmonics(t, 10, [=](int k) {
                            // Higher harmonics fade faster: the decay per cycle is 0.0192 for k =
                            // 1 but 0.732 for k = 10, so a bright start mellows towards a plain
                            // sine.
                            return std::exp(-t * 0.012 * (1 + 0.6 * k * k)) / std::pow(k, 1.1);
                          });
                 }));
}

Instrument Bell() {
  constexpr int Length = 10000;
  return OneShot("e-piano", Render(Length, [](int i) {
                   const double t = i / double(Cycle);
                   // Depth of the phase modulation by a sine at twice the pitch. It falls from 1.6
                   // to about 0.59 after 50 cycles, faster than the volume does, so the overtones
                   // go first.
                   const double index = 1.6 * std::exp(-t * 0.02);
                   const double attack = std::min(1.0, i / 8.0);
                   return attack * std::exp(-t * 0.0045) *
                          std::sin(2 * Pi * t + index * std::sin(2 * Pi * 2 * t));
                 }));
}

Instrument Tuba() {
  constexpr int Length = 5000;
  return OneShot("tuba", Render(Length, [](int i) {
                   const double t = i / double(BassCycle);
                   const double attack = std::min(1.0, i / 40.0);
                   return attack * std::exp(-t * 0.02) *
                          Harmonics(t, 8, [=](int k) { return std::exp(-t * 0.01 * k) / k; });
                 }));
}

// The phase is the integral of a frequency that falls from 150 Hz towards 45 Hz with a time
// constant of 0.03 s. A changed sweep needs its integral worked out again; multiplying the
// momentary frequency by t would bend the pitch wrongly.
Instrument Kick() {
  const int length = static_cast<int>(DrumRate * 0.3);
  return OneShot("kick", Render(length, [](int i) {
                   const double t = i / DrumRate;
                   // The pitch falls fast from a click to a low thump.
                   const double phase =
                       2 * Pi * (45 * t + (150 - 45) * 0.03 * (1 - std::exp(-t / 0.03)));
                   return std::sin(phase) * std::exp(-t / 0.12);
                 }));
}

Instrument Snare() {
  const int length = static_cast<int>(DrumRate * 0.22);
  Noise noise{12345};
  // Captured by reference so that the generator advances from sample to sample; Render has
  // finished with the function before the locals go away.
  return OneShot("snare", Render(length, [&](int i) {
                   const double t = i / DrumRate;
                   return 0.8 * noise.Next() * std::exp(-t / 0.07) +
                          0.6 * std::sin(2 * Pi * 185 * t) * std::exp(-t / 0.04);
                 }));
}

Instrument HiHat() {
  const int length = static_cast<int>(DrumRate * 0.06);
  Noise noise{777};
  double last = 0;
  return OneShot("hi-hat", Render(length, [&](int i) {
                   const double t = i / DrumRate;
                   const double n = noise.Next();
                   const double high =
                       n - last;  // a first difference keeps the hiss and drops the body
                   last = n;
                   return high * std::exp(-t / 0.018);
                 }));
}

Instrument Cymbal() {
  const int length = static_cast<int>(DrumRate * 0.9);
  Noise noise{4242};
  double last = 0;
  return OneShot("cymbal", Render(length, [&](int i) {
                   const double t = i / DrumRate;
                   const double n = noise.Next();
                   // Taking off only 0.7 of the previous sample leaves some low end, so this
                   // sounds fuller than the hi-hat's full difference.
                   const double high = n - 0.7 * last;
                   last = n;
                   return high * std::exp(-t / 0.3);
                 }));
}

}  // namespace makedata
