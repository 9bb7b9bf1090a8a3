// The sound card: the music is pulled synchronously, one retrace's worth of samples at a
// time, so that where a module ends is the same on every run.
#include <stdexcept>
#include <vector>

#include "platform/scripted/machine.h"
#include "platform/scripted/scripted.h"

namespace scripted {
namespace {

constexpr uint64_t RetraceMilliHz = 70086;  // RetraceHz in thousandths

bool available = true;
AudioPull pull = nullptr;
void* pullUser = nullptr;
bool locked = false;
uint64_t framesSinceOpen = 0;
uint64_t rendered = 0;
std::vector<int16_t> lastBlock;

// Stereo frames due by the end of the given retrace since the output opened.
uint64_t DueBy(uint64_t frames) { return frames * AudioRate * 1000 / RetraceMilliHz; }

}  // namespace

void PullAudioForFrame() {
  if (!pull) return;
  // The real callback would wait for the lock here, and so deadlock the game.
  if (locked) throw std::logic_error("audio pulled while the game holds the audio lock");
  ++framesSinceOpen;
  const auto frames = static_cast<int>(DueBy(framesSinceOpen) - DueBy(framesSinceOpen - 1));
  lastBlock.assign(static_cast<std::size_t>(frames) * 2, 0);
  pull(lastBlock.data(), frames, pullUser);
  rendered += static_cast<uint64_t>(frames);
}

void ResetAudio() {
  available = true;
  pull = nullptr;
  pullUser = nullptr;
  locked = false;
  framesSinceOpen = 0;
  rendered = 0;
  lastBlock.clear();
}

void SetAudioAvailable(bool isAvailable) { available = isAvailable; }
uint64_t AudioFramesRendered() { return rendered; }
const std::vector<int16_t>& LastAudioBlock() { return lastBlock; }

}  // namespace scripted

bool OpenAudio(AudioPull pull, void* user) {
  if (!scripted::available) return false;
  scripted::pull = pull;
  scripted::pullUser = user;
  scripted::framesSinceOpen = 0;
  return true;
}

void CloseAudio() {
  scripted::pull = nullptr;
  scripted::pullUser = nullptr;
}

void LockAudio() {
  if (scripted::locked) throw std::logic_error("audio lock taken twice");
  scripted::locked = true;
}

void UnlockAudio() {
  if (!scripted::locked) throw std::logic_error("audio lock released without being held");
  scripted::locked = false;
}

std::string AudioOutputName() {
  return scripted::available ? "scripted output, 44100 Hz, 16-bit stereo" : "none";
}
