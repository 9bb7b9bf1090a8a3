// The music player operations the game relies on, played by libxmp.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/short_text.h"

struct Module;  // one loaded module
extern Module* CurrentModule;

void DetectSoundBlaster();
void InitMusicPlayer();
void LoadModule(const ShortText& fileName, int32_t fileOffset, Module*& module);
// The same from bytes already in memory (size 0: a module that plays silence).
void LoadModuleFromMemory(const uint8_t* data, std::size_t size, Module*& module);
void PlayModule(Module* module);
void StopModule();
void FreeModule(Module*& module);
bool ModuleEnded(Module* module);
// The music check of the menu, the text field and the saver: a module that has played to
// its end starts again; nothing happens while no module has played.
void MusicCheck();
