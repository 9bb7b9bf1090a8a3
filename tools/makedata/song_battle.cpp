/*
 * Builds a fast minor piece on four channels: lead, bass, chords and drums. One lambda fills a
 * four-bar pattern from a chord line and a melody line, and later calls rewrite single bars. The
 * order list then sets how often each pattern is heard.
 */
#include "tools/makedata/instruments.h"
#include "tools/makedata/songs.h"

namespace makedata {

Song ComposeBattle() {
  Song song = NewSong("Taisto", 5, 128, 16, 6);
  const Voice lead{0, AddInstrument(song, SawLead(), 42), 2, 0x4, 0x44};
  const Voice bass{1, AddInstrument(song, SawBass(), 52), 1};
  const Voice chords{2, AddInstrument(song, PulseLead(0.25), 22), 2};
  const uint8_t kick = AddInstrument(song, Kick(), 64), snare = AddInstrument(song, Snare(), 48),
                hat = AddInstrument(song, HiHat(), 36), cymbal = AddInstrument(song, Cymbal(), 32);
  // Here g strikes the same snare as s, at 20 instead of 64, so the light hits need no instrument
  // of their own.
  const std::vector<DrumHit> kit = {
      {'k', kick, 64}, {'s', snare, 64}, {'g', snare, 20}, {'h', hat, 64}, {'c', cymbal, 64}};

  auto section = [&](int pattern, const char* harmony, const char* melody) {
    const int bar = PatternBar(song, pattern);
    if (melody) Melody(song, lead, bar, 2, melody);
    Accompany(song, bass, bar, 2, harmony, "R R O R R R O R");
    Accompany(song, chords, bar, 2, harmony, "C _ . C _ . C .");
    Drums(song, 3, bar, 3, 1, "k.h.s.hgk.k.s.hg", kit);
    Drums(song, 3, bar + 3, 1, 1, "k.h.s.hgk.s.ssss", kit);
  };

  section(0, "Em Em C D", nullptr);
  section(1, "Em C D Em",
          "E2 _ _ _ G2 _ B2 _ | C3 _ _ _ B2 _ G2 _ | A2 _ _ _ F#2 _ D2 _ | E2 _ _ _ _ _ . _");
  section(2, "Em C D B",
          "E2 _ G2 _ B2 _ E3 _ | D3 _ C3 _ B2 _ C3 _ | D3 _ _ _ A2 _ F#2 _ | B2 _ _ _ D#3 _ F#3 _");
  section(3, "Am Em C D",
          "E3 _ _ _ C3 _ A2 _ | B2 _ _ _ G2 _ E2 _ | G2 _ A2 _ B2 _ C3 _ | D3 _ _ _ F#3 _ D3 _");
  section(4, "Am Em B B",
          "E3 _ D3 _ C3 _ A2 _ | B2 _ G2 _ E2 _ G2 _ | F#2 _ A2 _ B2 _ D#3 _ | F#3 _ _ _ _ _ . _");
  // A half-time break before the theme comes back.
  section(5, "C D Em Em",
          "E3 _ _ _ _ _ D3 _ | F#3 _ _ _ _ _ E3 _ | G3 _ _ _ F#3 _ E3 _ | B2 _ _ _ _ _ . _");
  // Has to follow section(5), which writes the full beat into the same three bars.
  Drums(song, 3, PatternBar(song, 5), 3, 1, "k.......s.......", kit);
  // Comes last because the beat and the break both put a kick on this first row.
  for (int p : {1, 3, 5}) Drums(song, 3, PatternBar(song, p), 1, 16, "c", kit);

  // Patterns 1 to 4 are the theme, heard before and after the break.
  song.Mod.Orders = {0, 1, 2, 3, 4, 5, 1, 2, 3, 4};
  SetStartTempo(song);
  return song;
}

}  // namespace makedata
