// The start-up in text mode with its checks and report, and the common way out.
#include "game/startup.h"

#include "config/config.h"
#include "game/main_loop.h"
#include "graphics/surface.h"
#include "graphics/text.h"
#include "match/match_state.h"
#include "music/music.h"
#include "platform/platform.h"
#include "pointer/mouse.h"

namespace {

constexpr uint8_t LightGrey = 7;
constexpr int16_t ExitFadeDelayMs = 30;

// Obtained once and kept to the end of the program.
uint8_t BackScreenPlane[PlaneSize];

void WriteTitle() {
  WriteTextLine(Cp437("Kivirivipeli 2.0").View());
  WriteTextLine(Cp437("Linux-versio, alkuperäinen peli DOSille").View());
  WriteTextLine("");
}

}  // namespace

void PrepareBackScreen() {
  WriteText(Cp437("Asetetaan virtuaaliruudut...").View());
  BackScreen = BackScreenPlane;
  ClearSurface(0, BackScreen);
  WriteTextLine(Cp437("Tehty").View());
}

void Startup() {
  InitGraphics();
  DetectSoundBlaster();
  InitMusicPlayer();
  InitText();
  SeedRandom(TimeOfDaySeed());
  SetStartValues();
  ClearTextScreen();
  SetTextAttribute(LightGrey);
  WriteTitle();
  ReadConfiguration();
  StartMouse();
  CheckConfiguredFiles();
  PrepareBackScreen();
  WriteTextLine("");
  WriteTextLine(Cp437("Kaikki OK. Paina mitä tahansa nappia aloittaaksesi pelin.").View());
  // Only the first byte of an extended key is read; its scan code waits for the menu.
  MatchState.LastKey = ReadKeyByte();
  SetVideoMode(GraphicsMode);
  if (SoundEnabled()) {
    LoadModule(Configuration.ModuleNames[MatchState.ModuleIndex], 0, CurrentModule);
    PlayModule(CurrentModule);
  }
  MatchState.GridColourChoice = 1;
  MainLoop();
}

void ExitProgram() {
  FadeOut(ExitFadeDelayMs);
  if (SoundEnabled()) {
    StopModule();
    FreeModule(CurrentModule);
  }
  SetMouseSensitivity(50, 50);
  SetMouseRatio(16, 16);
  SetVideoMode(TextMode);
  ClearTextScreen();
  SetTextAttribute(LightGrey);
  WriteTextLine(Cp437("Kiitos pelaamisesta!").View());
  EndProgram(0);
}
