/*
 * Builds a slow piece without drums: flute, harp and bass, with strings joining from pattern 2.
 * Each pattern is filled by one lambda, and the closing bar is rewritten at the end.
 */
#include "tools/makedata/instruments.h"
#include "tools/makedata/songs.h"

namespace makedata {

Song ComposeCalm() {
  Song song = NewSong("Rauha", 6, 90, 16, 6);
  const Voice flute{0, AddInstrument(song, Flute(), 50), 2, 0x4, 0x33};
  const Voice harp{1, AddInstrument(song, Pluck(), 44), 1};
  const Voice bass{2, AddInstrument(song, SineBass(), 32), 1};
  const Voice strings{3, AddInstrument(song, StringPad(), 18), 2};

  auto section = [&](int pattern, const char* harmony, const char* melody, bool withStrings) {
    const int bar = PatternBar(song, pattern);
    Melody(song, flute, bar, 2, melody);
    // Every line must fill the 16 rows of a bar: eight steps of two rows here, four of four for
    // the bass, one of 16 for the strings.
    Accompany(song, harp, bar, 2, harmony, "R 5 O T O 5 O T");
    Accompany(song, bass, bar, 4, harmony, "R _ 5 _");
    if (withStrings) Accompany(song, strings, bar, 16, harmony, "3");
  };

  const char* opening =
      "F2 _ A2 _ C3 _ _ _ | E3 _ _ _ D3 _ C3 _ | D3 _ _ _ _ _ A2 _ | Bb2 _ _ _ A2 _ G2 _";
  const char* answer =
      "A2 _ _ _ C3 _ F3 _ | E3 _ _ _ _ _ G2 _ | D3 _ C3 _ Bb2 _ E2 _ | F2 _ _ _ _ _ _ _";
  section(0, "F C Dm Bb", opening, false);
  section(1, "F C Bb+C F", answer, false);
  section(2, "Dm Am Bb F",
          "A2 _ _ _ D3 _ F3 _ | E3 _ _ _ _ _ C3 _ | D3 _ _ _ C3 _ Bb2 _ | A2 _ _ _ _ _ F2 _", true);
  section(3, "Gm C Dm+Bb C",
          "G2 _ Bb2 _ D3 _ G3 _ | G3 _ _ _ F3 _ E3 _ | F3 _ _ _ D3 _ _ _ | E3 _ _ _ _ _ _ _", true);
  // Opening and answer return note for note, now over the strings.
  section(4, "F C Dm Bb", opening, true);
  section(5, "F C Bb+C F", answer, true);
  // The last chord rings out.
  Accompany(song, harp, PatternBar(song, 5) + 3, 2, "F", "R 5 O T O _ _ _");
  // Like the harp line above, this must follow section(5), which writes the usual figure into the
  // same bar.
  Accompany(song, bass, PatternBar(song, 5) + 3, 4, "F", "R _ _ _");

  song.Mod.Orders = {0, 1, 2, 3, 4, 5};
  SetStartTempo(song);
  return song;
}

}  // namespace makedata
