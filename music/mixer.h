// The side of the music player that the audio output drives.
#pragma once

#include <cstdint>

// Pulls the playing module's next samples; silence while nothing plays. Runs on the
// audio thread with the audio lock held.
void MixMusic(int16_t* samples, int frames, void* user);
