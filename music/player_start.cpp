// Bringing up the music player: the audio output stands in for the Sound Blaster card.
#include <xmp.h>

#include <string>

#include "music/mixer.h"
#include "music/music.h"
#include "platform/platform.h"

namespace {

// The device is closed before the player is ended, so the audio thread is gone first.
void StopMusicAtProgramEnd() {
  CloseAudio();
  FreeModule(CurrentModule);
}

}  // namespace

// There is no Sound Blaster to find; the report says so, and the line before it names the
// output that plays the music instead.
void DetectSoundBlaster() {
  const bool opened = OpenAudio(MixMusic, nullptr);
  AtProgramEnd(StopMusicAtProgramEnd);
  WriteTextLine("Audio output: " +
                (opened ? AudioOutputName() : std::string("none, music is silent")));
  WriteTextLine("Soundblaster not detected.");
}

void InitMusicPlayer() {
  WriteTextLine(std::string("MOD player: libxmp ") + xmp_version + ", " +
                std::to_string(AudioRate) + " Hz, 16-bit stereo");
}
