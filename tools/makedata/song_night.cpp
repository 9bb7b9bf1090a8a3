/*
 * Builds a quiet minor piece without drums: a melody over broken chords and a slow bass. The
 * sections write three channels, and the echo is derived from the finished melody.
 */
#include "tools/makedata/instruments.h"
#include "tools/makedata/songs.h"

namespace makedata {

Song ComposeNight() {
  Song song = NewSong("Kuutamo", 6, 100, 16, 4);
  const Voice piano{0, AddInstrument(song, Bell(), 50), 2};
  // Channel 1 is skipped here because the echo fills it from channel 0. That call has to stay
  // after the sections, or there would be no melody to copy.
  const Voice pluck{2, AddInstrument(song, Pluck(), 30), 1};
  const Voice bass{3, AddInstrument(song, SineBass(), 30), 1};

  auto section = [&](int pattern, const char* harmony, const char* melody) {
    const int bar = PatternBar(song, pattern);
    Melody(song, piano, bar, 2, melody);
    Accompany(song, pluck, bar, 2, harmony, "R 5 O 5 T 5 O 5");
    Accompany(song, bass, bar, 4, harmony, "R _ _ _");
  };

  section(0, "Am F C G",
          "A2 _ _ _ C3 _ E3 _ | F3 _ _ _ E3 _ C3 _ | E3 _ _ _ D3 _ C3 _ | D3 _ _ _ _ _ B2 _");
  section(1, "Am F E E",
          "C3 _ _ _ B2 _ A2 _ | A2 _ _ _ C3 _ F3 _ | E3 _ _ _ D3 _ B2 _ | G#2 _ _ _ _ _ _ _");
  section(2, "Dm Am F C",
          "F3 _ _ _ E3 _ D3 _ | E3 _ _ _ C3 _ A2 _ | C3 _ _ _ D3 _ E3 _ | G3 _ _ _ _ _ E3 _");
  section(3, "Dm Am E Am",
          "F3 _ E3 _ D3 _ C3 _ | C3 _ _ _ B2 _ A2 _ | B2 _ _ _ G#2 _ B2 _ | A2 _ _ _ _ _ _ _");
  // The piano answers itself from a distance, three rows later.
  Echo(song, 0, 1, 3, 16);

  // All four patterns are played twice in the same order.
  song.Mod.Orders = {0, 1, 2, 3, 0, 1, 2, 3};
  SetStartTempo(song);
  return song;
}

}  // namespace makedata
