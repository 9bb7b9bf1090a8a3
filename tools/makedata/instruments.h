// Synthesised instruments. Pitched ones hold an exact number of samples per cycle, so that
// they are in tune with each other: 32 samples a cycle sounds near middle C at C-2.
#pragma once

#include "tools/makedata/mod_writer.h"

namespace makedata {

// Looped tones.
Instrument PulseLead(double duty);
Instrument SawLead();
Instrument Flute();
Instrument Accordion();  // two reeds a little apart, beating slowly
Instrument StringPad();
Instrument SawBass();  // 64 samples a cycle: an octave below the leads
Instrument SineBass();

// One-shot tones that die away.
Instrument Pluck();  // harp or guitar
Instrument Bell();   // soft electric piano
Instrument Tuba();   // 64 samples a cycle

// Drums, tuned to be played at C-3.
Instrument Kick();
Instrument Snare();
Instrument HiHat();
Instrument Cymbal();

}  // namespace makedata
