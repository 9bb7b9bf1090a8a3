// Writing music into patterns the way one writes it on paper: melodies as note names,
// accompaniment as figures over chord symbols, drums as hit patterns.
#pragma once

#include <string_view>
#include <vector>

#include "tools/makedata/mod_writer.h"

namespace makedata {

struct Song {
  Module Mod;
  int Speed;  // ticks a row
  int Tempo;  // beats a minute in the tracker's sense: ticks at Tempo * 2 / 5 Hz
  int RowsPerBar;
};

struct Voice {
  int Channel;
  uint8_t Instrument;  // 1-based
  int Octave = 2;      // where figures put the chord's root (1..3)
  // Repeated on the rows a note is held, for vibrato; 0 for none.
  uint8_t HoldEffect = 0;
  uint8_t HoldParameter = 0;
};

struct DrumHit {
  char Symbol;
  uint8_t Instrument;
  uint8_t Volume;  // 64 plays at the instrument's own volume
};

Song NewSong(const char* title, int speed, int tempo, int rowsPerBar, int patterns);
uint8_t AddInstrument(Song& song, Instrument instrument, uint8_t volume);
int BarsPerPattern(const Song& song);
// The first bar of a pattern.
int PatternBar(const Song& song, int pattern);
// The speed and tempo at the first row of the first pattern played.
void SetStartTempo(Song& song);
double SongSeconds(const Song& song);

// Note names as "C2", "F#3", "Bb1" (ProTracker octaves 1..3); "_" holds the note, "."
// silences it, "|" is only a bar line for the reader. Each token lasts step rows.
void Melody(Song& song, const Voice& voice, int bar, int step, std::string_view tokens);

// One chord symbol a bar ("C", "Am", "G7", "Bdim"; "F+G" splits the bar in halves), and a
// figure of tokens played over each bar: R root, 3 third, 5 fifth, 7 seventh, O octave,
// T tenth, L the fifth below, C the whole chord as an arpeggio, "_" hold, "." silence.
void Accompany(Song& song, const Voice& voice, int bar, int step, std::string_view chords,
               std::string_view figure);

// Hits, one character a step, repeated for the given number of bars; "." is no hit.
void Drums(Song& song, int channel, int bar, int bars, int step, std::string_view hits,
           const std::vector<DrumHit>& kit);

// Copies a channel's notes to another one, later and softer, as an echo.
void Echo(Song& song, int fromChannel, int toChannel, int delayRows, uint8_t volume);

}  // namespace makedata
