/*
 * Builds a polka with a theme in G and a trio in C. Its bars are half as long as those of the
 * other songs, 8 rows, so a pattern holds eight of them and each section needs eight chords and
 * eight melody bars.
 */
#include "tools/makedata/instruments.h"
#include "tools/makedata/songs.h"

namespace makedata {

Song ComposePolka() {
  Song song = NewSong("Polkka", 5, 125, 8, 4);
  const Voice accordion{0, AddInstrument(song, Accordion(), 46), 2};
  const Voice tuba{1, AddInstrument(song, Tuba(), 58), 2};
  const Voice chords{2, AddInstrument(song, PulseLead(0.5), 24), 2};
  const uint8_t kick = AddInstrument(song, Kick(), 50), snare = AddInstrument(song, Snare(), 30),
                hat = AddInstrument(song, HiHat(), 34);
  const std::vector<DrumHit> kit = {{'k', kick, 64}, {'s', snare, 64}, {'h', hat, 64}};

  auto section = [&](int pattern, const char* harmony, const char* melody) {
    const int bar = PatternBar(song, pattern);
    Melody(song, accordion, bar, 1, melody);
    // With one row to a step, the tuba strikes on rows 0 and 4 and the chords answer on rows 2 and
    // 6.
    Accompany(song, tuba, bar, 1, harmony, "R _ _ _ L _ _ _");
    Accompany(song, chords, bar, 1, harmony, "_ _ C . _ _ C .");
    Drums(song, 3, bar, 8, 1, "k.h.k.s.", kit);
  };

  // The adjacent literals join into one melody, so the bar sign between bars 4 and 5 stands at the
  // end of the first.
  section(
      0, "G G D D D D G G",
      "D2 _ G2 _ B2 _ G2 _ | D3 _ _ _ B2 _ G2 _ | A2 _ F#2 _ A2 _ D3 _ | C3 _ _ _ A2 _ F#2 _ | "
      "A2 B2 A2 G2 F#2 _ A2 _ | D3 _ C3 _ A2 _ F#2 _ | G2 _ B2 _ A2 _ F#2 _ | G2 _ _ _ G2 _ . _");
  section(
      1, "G G D D G C D G",
      "D2 _ G2 _ B2 _ D3 _ | G3 _ F#3 _ E3 _ D3 _ | C3 _ B2 _ A2 _ F#2 _ | A2 _ _ _ D2 _ _ _ | "
      "B2 C3 D3 B2 G2 _ B2 _ | C3 D3 E3 C3 A2 _ E3 _ | D3 _ F#2 _ A2 _ C3 _ | B2 _ G2 _ G2 _ . _");
  // The trio, in C.
  section(2, "C C G G G G C C",
          "E3 _ _ _ E3 _ D3 _ | C3 _ E3 _ G3 _ E3 _ | D3 _ _ _ D3 _ C3 _ | B2 _ D3 _ G3 _ D3 _ | "
          "F3 _ E3 _ D3 _ C3 _ | B2 _ A2 _ G2 _ B2 _ | C3 _ E3 _ G3 _ E3 _ | C3 _ _ _ . _ G2 _");
  // The plus sign puts two chords in the last bar; its D leads back to the G of pattern 0.
  section(
      3, "C C F F G G C C+D",
      "E3 _ E3 _ E3 F3 E3 D3 | C3 _ G2 _ C3 _ E3 _ | F3 _ F3 _ F3 G3 F3 E3 | D3 _ A2 _ C3 _ F3 _ | "
      "D3 E3 F3 D3 B2 _ D3 _ | G3 _ F3 _ D3 _ B2 _ | C3 _ E3 _ D3 _ B2 _ | C3 _ _ _ A2 _ F#2 _");

  song.Mod.Orders = {0, 1, 0, 1, 2, 3, 2, 3, 0, 1};
  SetStartTempo(song);
  return song;
}

}  // namespace makedata
