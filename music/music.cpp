// The module operations on libxmp. The audio thread mixes PlayingModule; every call of
// the game into libxmp holds the audio lock, because libxmp has no locking of its own.
#include "music/music.h"

#include <xmp.h>

#include <cstring>
#include <vector>

#include "config/config.h"
#include "music/mixer.h"
#include "platform/platform.h"

struct Module {
  xmp_context Context = nullptr;
  bool Loaded = false;      // false: the file could not be decoded, it plays silence
  bool ProTracker = false;  // "M.K." modules play with ProTracker's quirks
  bool Started = false;     // the player has been started on it once
  bool Ended = false;       // has played to its end since the last PlayModule
};

Module* CurrentModule = nullptr;

namespace {

Module* PlayingModule = nullptr;

constexpr std::size_t ProTrackerTagOffset = 1080;

bool HasProTrackerTag(const uint8_t* data, std::size_t size) {
  return size >= ProTrackerTagOffset + 4 && std::memcmp(data + ProTrackerTagOffset, "M.K.", 4) == 0;
}

struct AudioLock {
  AudioLock() { LockAudio(); }
  ~AudioLock() { UnlockAudio(); }
};

}  // namespace

void MixMusic(int16_t* samples, int frames, void*) {
  const int bytes = frames * 2 * static_cast<int>(sizeof(int16_t));
  Module* module = PlayingModule;
  if (module == nullptr || !module->Loaded || module->Ended) {
    std::memset(samples, 0, bytes);
    return;
  }
  // With one loop asked for, libxmp fills the buffer that crosses the end (zero-padded)
  // and signals the end from the next call on.
  if (xmp_play_buffer(module->Context, samples, bytes, 1) != 0) {
    module->Ended = true;
    std::memset(samples, 0, bytes);
  }
}

// Reads the file ourselves and hands libxmp the bytes: its file loader would open further
// files named by the sample names of a module without samples.
void LoadModule(const ShortText& fileName, int32_t fileOffset, Module*& module) {
  std::vector<uint8_t> bytes;
  const bool read = ReadWholeFile(fileName, bytes, ModuleFileLimit) && fileOffset >= 0 &&
                    static_cast<std::size_t>(fileOffset) < bytes.size();
  if (!read) {
    LoadModuleFromMemory(nullptr, 0, module);
    return;
  }
  LoadModuleFromMemory(bytes.data() + fileOffset, bytes.size() - fileOffset, module);
}

void LoadModuleFromMemory(const uint8_t* data, std::size_t size, Module*& module) {
  module = new Module;
  AudioLock lock;
  module->Context = xmp_create_context();
  if (size == 0) return;
  module->ProTracker = HasProTrackerTag(data, size);
  module->Loaded = xmp_load_module_from_memory(module->Context, data, static_cast<long>(size)) == 0;
}

void PlayModule(Module* module) {
  if (module == nullptr) return;
  AudioLock lock;
  if (module->Loaded) {
    if (module->Started) {
      xmp_restart_module(module->Context);
    } else {
      xmp_start_player(module->Context, AudioRate, 0);
      if (module->ProTracker) xmp_set_player(module->Context, XMP_PLAYER_MODE, XMP_MODE_PROTRACKER);
      module->Started = true;
    }
  }
  module->Ended = false;
  PlayingModule = module;
}

void StopModule() {
  AudioLock lock;
  PlayingModule = nullptr;
}

void FreeModule(Module*& module) {
  if (module == nullptr) return;
  {
    AudioLock lock;
    if (PlayingModule == module) PlayingModule = nullptr;
    if (module->Started) xmp_end_player(module->Context);
    if (module->Loaded) xmp_release_module(module->Context);
    xmp_free_context(module->Context);
  }
  delete module;
  module = nullptr;
}

bool ModuleEnded(Module* module) {
  if (module == nullptr) return false;
  AudioLock lock;
  return module->Ended;
}

void MusicCheck() {
  if (ModuleEnded(CurrentModule)) PlayModule(CurrentModule);
}
