// The Sound Blaster's place: the page asks for blocks of samples as it queues them,
// and the music player mixes them on the page's thread between the game's waits. The game
// never yields inside the player, so the audio lock has nothing to exclude. With the
// music off in kr2.cfg the page opens no audio at all: a silent stream would cost as much.
#include <emscripten.h>

#include <algorithm>
#include <string>

#include "config/config.h"
#include "platform/platform.h"

namespace web {
namespace {

constexpr int MaxFrames = 8192;

AudioPull pull = nullptr;
void* pullUser = nullptr;
int16_t samples[MaxFrames * 2];

}  // namespace
}  // namespace web

// The next frames for the page, stereo 16-bit; the pointer stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const int16_t* kr_mix_audio(int frames) {
  if (frames > web::MaxFrames) frames = web::MaxFrames;
  if (web::pull)
    web::pull(web::samples, frames, web::pullUser);
  else
    std::fill(web::samples, web::samples + 2 * frames, int16_t{0});
  return web::samples;
}

// Whether the page should start an audio output: the output is open and kr2.cfg has the
// music on.
extern "C" EMSCRIPTEN_KEEPALIVE int kr_music_wanted() {
  return web::pull != nullptr && SoundEnabled();
}

// The page starts the output at the first key press or click, as browsers require.
bool OpenAudio(AudioPull pull, void* user) {
  if (!EM_ASM_INT({ return Module.krAudioAvailable(); })) return false;
  web::pull = pull;
  web::pullUser = user;
  return true;
}

void CloseAudio() {
  web::pull = nullptr;
  EM_ASM({ Module.krStopAudio(); });
}

void LockAudio() {}
void UnlockAudio() {}

std::string AudioOutputName() {
  return "Web Audio, " + std::to_string(AudioRate) + " Hz, 16-bit stereo";
}
