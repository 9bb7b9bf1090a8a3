/*
 * Builds a march in three parts: a fanfare, the march in C and a trio in F. A lambda fills each
 * four-bar pattern with melody, tuba, chord stabs and drums, taking the lead voice as an argument.
 * Drum fills and cymbals are written over the finished patterns, and the order list brings the
 * march back after the trio.
 */
#include "tools/makedata/instruments.h"
#include "tools/makedata/songs.h"

namespace makedata {

Song ComposeMarch() {
  Song song = NewSong("Marssi", 6, 125, 16, 9);
  const Voice brass{0, AddInstrument(song, SawLead(), 38), 2, 0x4, 0x32};
  // Shares channel 0 with the brass, which works because a section is given just one of the two.
  const Voice trio{0, AddInstrument(song, Flute(), 52), 2, 0x4, 0x34};
  const Voice tuba{1, AddInstrument(song, Tuba(), 56), 2};
  const Voice stabs{2, AddInstrument(song, PulseLead(0.5), 26), 2};
  const uint8_t kick = AddInstrument(song, Kick(), 60), snare = AddInstrument(song, Snare(), 44),
                cymbal = AddInstrument(song, Cymbal(), 30);
  const std::vector<DrumHit> kit = {
      {'k', kick, 64}, {'s', snare, 64}, {'r', snare, 22}, {'c', cymbal, 64}};

  auto bar = [&](int pattern) { return PatternBar(song, pattern); };
  auto section = [&](int pattern, const char* chords, const char* melody, const Voice& lead) {
    Melody(song, lead, bar(pattern), 2, melody);
    Accompany(song, tuba, bar(pattern), 4, chords, "R _ L _");
    // Tuba and stabs alternate: the tuba's steps of four rows strike on rows 0 and 8, these steps
    // of two rows on rows 4 and 12.
    Accompany(song, stabs, bar(pattern), 2, chords, "_ _ C . _ _ C .");
    Drums(song, 3, bar(pattern), 4, 1, "k...s..rk...s.rr", kit);
  };

  // Fanfare over a snare roll.
  section(0, "C C G G",
          "G2 _ _ G2 G2 _ _ _ | C3 _ _ _ _ _ _ _ | D3 _ _ D3 D3 _ _ _ | G2 _ _ _ . _ _ _", brass);
  // Replaces the beat that section(0) wrote in the fourth bar, so it has to come after it.
  Drums(song, 3, bar(0) + 3, 1, 1, "s.r.s.r.srsrssss", kit);
  // The march.
  section(1, "C C G G",
          "C3 _ _ G2 C3 _ E3 _ | G3 _ _ _ E3 _ C3 _ | D3 _ _ B2 D3 _ F3 _ | G3 _ _ _ F3 _ D3 _",
          brass);
  section(2, "C F G C",
          "E3 _ G3 _ C3 _ E3 _ | F3 _ A3 _ A3 _ G3 F3 | E3 _ D3 _ G2 _ B2 _ | C3 _ _ _ . _ G2 _",
          brass);
  section(3, "C C F C",
          "E3 _ _ E3 E3 _ F3 _ | G3 _ _ _ C3 _ _ _ | A3 _ _ A3 A3 _ G3 _ | G3 _ E3 _ C3 _ _ _",
          brass);
  section(4, "F C G7 C",
          "F3 _ _ F3 A3 _ F3 _ | E3 _ _ E3 G3 _ E3 _ | D3 _ E3 _ F3 _ D3 _ | C3 _ _ _ C3 _ . _",
          brass);
  // The trio, in F, on a flute.
  section(5, "F F C7 F",
          "A2 _ _ _ C3 _ _ _ | F3 _ _ _ _ _ E3 _ | D3 _ _ _ C3 _ Bb2 _ | A2 _ _ _ _ _ _ _", trio);
  section(6, "Bb F C7 F",
          "Bb2 _ _ _ D3 _ _ _ | C3 _ _ _ A2 _ F2 _ | G2 _ _ _ Bb2 _ E2 _ | F2 _ _ _ _ _ . _", trio);
  section(7, "F Dm Bb F",
          "C3 _ _ C3 F3 _ _ _ | A3 _ _ _ F3 _ D3 _ | D3 _ _ _ Bb2 _ D3 _ | C3 _ _ _ A2 _ C3 _",
          trio);
  section(8, "Gm F C7 F",
          "Bb2 _ _ _ D3 _ G3 _ | F3 _ _ _ C3 _ A2 _ | G2 _ A2 _ Bb2 _ E3 _ | F3 _ _ _ . _ G2 _",
          trio);
  for (int p : {1, 3, 5}) Drums(song, 3, bar(p), 1, 16, "c", kit);
  // This fill leads back into pattern 1, which follows pattern 8 in the orders.
  Drums(song, 3, bar(8) + 3, 1, 1, "k...s...s.s.ssss", kit);

  song.Mod.Orders = {0, 1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4};
  SetStartTempo(song);
  return song;
}

}  // namespace makedata
