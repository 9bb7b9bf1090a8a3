// The Sound Blaster's place: an SDL audio device that pulls samples from the music player
// on its own thread, under the device's lock.
#include <string>

#include "platform/platform.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/quiet_standard_error.h"

namespace sdl {
namespace {

constexpr int Channels = 2;
constexpr int BufferFrames = 1024;  // about 23 ms
constexpr int BytesPerFrame = Channels * sizeof(int16_t);

SDL_AudioDeviceID device = 0;
AudioPull pull = nullptr;
void* pullUser = nullptr;

void FillBuffer(void*, Uint8* stream, int bytes) {
  pull(reinterpret_cast<int16_t*>(stream), bytes / BytesPerFrame, pullUser);
}

}  // namespace
}  // namespace sdl

bool OpenAudio(AudioPull pull, void* user) {
  using namespace sdl;
  if (device) return true;
  PrepareSdl();
  const QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  sdl::pull = pull;
  pullUser = user;
  SDL_AudioSpec wanted{};
  wanted.freq = AudioRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = Channels;
  wanted.samples = BufferFrames;
  wanted.callback = FillBuffer;
  // No changes allowed: SDL converts to whatever the device plays.
  device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (!device) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void CloseAudio() {
  if (!sdl::device) return;
  SDL_CloseAudioDevice(sdl::device);
  sdl::device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void LockAudio() {
  if (sdl::device) SDL_LockAudioDevice(sdl::device);
}

void UnlockAudio() {
  if (sdl::device) SDL_UnlockAudioDevice(sdl::device);
}

std::string AudioOutputName() {
  const char* driver = SDL_GetCurrentAudioDriver();
  return std::string("SDL ") + (driver ? driver : "none") + ", " + std::to_string(AudioRate) +
         " Hz, 16-bit stereo";
}
