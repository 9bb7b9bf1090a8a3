#include "tools/makedata/composer.h"

#include <sstream>
#include <stdexcept>
#include <string>

namespace makedata {

namespace {

constexpr uint8_t ArpeggioEffect = 0x0;
constexpr uint8_t VolumeEffect = 0xC;
constexpr uint8_t SpeedEffect = 0xF;
constexpr int DrumNote = 24;  // C-3

std::vector<std::string> Tokens(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::vector<std::string> tokens;
  for (std::string t; in >> t;)
    if (t != "|") tokens.push_back(t);
  return tokens;
}

int PitchClass(char letter) {
  static constexpr int Classes[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (letter < 'A' || letter > 'G') throw std::invalid_argument("not a note letter");
  return Classes[letter - 'A'];
}

// "C#2" -> 12 + 1; the octave is the tracker's.
int NoteNumber(const std::string& name) {
  int semitone = PitchClass(name[0]);
  std::size_t i = 1;
  if (i < name.size() && name[i] == '#')
    semitone += 1, ++i;
  else if (i < name.size() && name[i] == 'b')
    semitone -= 1, ++i;
  if (i + 1 != name.size()) throw std::invalid_argument("bad note " + name);
  const int note = (name[i] - '1') * 12 + semitone;
  if (note < 0 || note >= NoteCount) throw std::out_of_range("note outside the octaves: " + name);
  return note;
}

struct Chord {
  int Root;  // pitch class
  int Third, Fifth, Seventh;
};

Chord ParseChord(const std::string& symbol) {
  Chord c{PitchClass(symbol[0]), 4, 7, 10};
  std::size_t i = 1;
  if (i < symbol.size() && symbol[i] == '#')
    c.Root += 1, ++i;
  else if (i < symbol.size() && symbol[i] == 'b')
    c.Root += 11, ++i;
  c.Root %= 12;
  const std::string quality = symbol.substr(i);
  if (quality == "m" || quality == "m7") c.Third = 3;
  if (quality == "dim") c.Third = 3, c.Fifth = 6, c.Seventh = 9;
  if (quality == "7" || quality == "m7" || quality == "dim" || quality.empty() || quality == "m")
    return c;
  throw std::invalid_argument("unknown chord " + symbol);
}

Cell& CellAt(Song& song, int row, int channel) {
  const int pattern = row / PatternRows;
  if (pattern >= static_cast<int>(song.Mod.Patterns.size()))
    throw std::out_of_range("past the last pattern");
  return song.Mod.Patterns[pattern][row % PatternRows][channel];
}

bool InSong(const Song& song, int row) {
  return row / PatternRows < static_cast<int>(song.Mod.Patterns.size());
}

void Strike(Song& song, const Voice& voice, int row, int note) {
  Cell& cell = CellAt(song, row, voice.Channel);
  cell.Instrument = voice.Instrument;
  cell.Note = note;
}

void Silence(Song& song, const Voice& voice, int row) {
  Cell& cell = CellAt(song, row, voice.Channel);
  cell.Effect = VolumeEffect;
  cell.Parameter = 0;
}

void Hold(Song& song, const Voice& voice, int row, uint8_t effect, uint8_t parameter) {
  if (effect == 0 && parameter == 0) return;
  Cell& cell = CellAt(song, row, voice.Channel);
  cell.Effect = effect;
  cell.Parameter = parameter;
}

// The note of a figure's degree over the chord, from the voice's octave.
int DegreeNote(const Voice& voice, const Chord& chord, char degree) {
  int offset = 0;
  switch (degree) {
    case 'R': offset = 0; break;
    case '3': offset = chord.Third; break;
    case '5': offset = chord.Fifth; break;
    case '7': offset = chord.Seventh; break;
    case 'O': offset = 12; break;
    case 'T': offset = chord.Third + 12; break;
    case 'L': offset = chord.Fifth - 12; break;
    default: throw std::invalid_argument(std::string("unknown degree ") + degree);
  }
  const int note = (voice.Octave - 1) * 12 + chord.Root + offset;
  if (note < 0 || note >= NoteCount) throw std::out_of_range("figure note outside the octaves");
  return note;
}

}  // namespace

Song NewSong(const char* title, int speed, int tempo, int rowsPerBar, int patterns) {
  Song song{{}, speed, tempo, rowsPerBar};
  song.Mod.Title = title;
  song.Mod.Patterns.resize(patterns);
  return song;
}

uint8_t AddInstrument(Song& song, Instrument instrument, uint8_t volume) {
  instrument.Volume = volume;
  song.Mod.Instruments.push_back(std::move(instrument));
  return static_cast<uint8_t>(song.Mod.Instruments.size());
}

int BarsPerPattern(const Song& song) { return PatternRows / song.RowsPerBar; }

int PatternBar(const Song& song, int pattern) { return pattern * BarsPerPattern(song); }

void SetStartTempo(Song& song) {
  auto& row = song.Mod.Patterns[song.Mod.Orders.front()][0];
  int placed = 0;
  for (Cell& cell : row) {
    if (cell.Effect != 0 || cell.Parameter != 0) continue;
    cell.Effect = SpeedEffect;
    cell.Parameter = static_cast<uint8_t>(placed == 0 ? song.Speed : song.Tempo);
    if (++placed == 2) return;
  }
  throw std::logic_error("no free effect for the speed and tempo on the first row");
}

double SongSeconds(const Song& song) {
  return song.Mod.Orders.size() * PatternRows * song.Speed * 2.5 / song.Tempo;
}

void Melody(Song& song, const Voice& voice, int bar, int step, std::string_view tokens) {
  int row = bar * song.RowsPerBar;
  bool sounding = false;
  for (const std::string& t : Tokens(tokens)) {
    if (t == "_") {
      if (sounding)
        for (int r = 0; r < step; ++r)
          Hold(song, voice, row + r, voice.HoldEffect, voice.HoldParameter);
    } else if (t == ".") {
      Silence(song, voice, row);
      sounding = false;
    } else {
      Strike(song, voice, row, NoteNumber(t));
      for (int r = 1; r < step; ++r)
        Hold(song, voice, row + r, voice.HoldEffect, voice.HoldParameter);
      sounding = true;
    }
    row += step;
  }
}

void Accompany(Song& song, const Voice& voice, int bar, int step, std::string_view chords,
               std::string_view figure) {
  const std::vector<std::string> figureTokens = Tokens(figure);
  const int stepsPerBar = song.RowsPerBar / step;
  if (static_cast<int>(figureTokens.size()) != stepsPerBar)
    throw std::invalid_argument("figure is not one bar");
  int barRow = bar * song.RowsPerBar;
  for (const std::string& symbol : Tokens(chords)) {
    std::vector<Chord> parts;
    for (std::size_t start = 0;;) {
      const std::size_t plus = symbol.find('+', start);
      parts.push_back(ParseChord(symbol.substr(start, plus - start)));
      if (plus == std::string::npos) break;
      start = plus + 1;
    }
    uint8_t holdEffect = voice.HoldEffect, holdParameter = voice.HoldParameter;
    bool sounding = false;
    for (int s = 0; s < stepsPerBar; ++s) {
      const Chord& chord = parts[s * parts.size() / stepsPerBar];
      const char degree = figureTokens[s][0];
      const int row = barRow + s * step;
      if (degree == '_') {
        if (sounding)
          for (int r = 0; r < step; ++r) Hold(song, voice, row + r, holdEffect, holdParameter);
        continue;
      }
      if (degree == '.') {
        Silence(song, voice, row);
        sounding = false;
        continue;
      }
      const bool wholeChord = degree == 'C';
      Strike(song, voice, row, DegreeNote(voice, chord, wholeChord ? 'R' : degree));
      holdEffect = wholeChord ? ArpeggioEffect : voice.HoldEffect;
      holdParameter =
          wholeChord ? static_cast<uint8_t>(chord.Third << 4 | chord.Fifth) : voice.HoldParameter;
      for (int r = 0; r < step; ++r)
        if (wholeChord || r > 0) Hold(song, voice, row + r, holdEffect, holdParameter);
      sounding = true;
    }
    barRow += song.RowsPerBar;
  }
}

void Drums(Song& song, int channel, int bar, int bars, int step, std::string_view hits,
           const std::vector<DrumHit>& kit) {
  int row = bar * song.RowsPerBar;
  for (int b = 0; b < bars; ++b)
    for (char symbol : hits) {
      if (symbol == ' ') continue;
      for (const DrumHit& hit : kit)
        if (hit.Symbol == symbol) {
          Cell& cell = CellAt(song, row, channel);
          cell.Instrument = hit.Instrument;
          cell.Note = DrumNote;
          const bool own = hit.Volume >= 64;
          cell.Effect = own ? 0 : VolumeEffect;
          cell.Parameter = own ? 0 : hit.Volume;
        }
      row += step;
    }
}

void Echo(Song& song, int fromChannel, int toChannel, int delayRows, uint8_t volume) {
  const int rows = static_cast<int>(song.Mod.Patterns.size()) * PatternRows;
  for (int row = rows - 1; row >= 0; --row) {
    if (!InSong(song, row + delayRows)) continue;
    const Cell source = CellAt(song, row, fromChannel);
    Cell& target = CellAt(song, row + delayRows, toChannel);
    if (source.Note >= 0) {
      target = {source.Instrument, source.Note, VolumeEffect, volume};
    } else if (source.Effect == VolumeEffect && source.Parameter == 0) {
      target = {0, -1, VolumeEffect, 0};
    }
  }
}

}  // namespace makedata
