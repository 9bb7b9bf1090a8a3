// The BIOS keyboard: keystrokes from the window's key and text events, in a buffer of 15,
// read as a byte stream (an extended key is 0 and then its scan code).
#include <chrono>
#include <thread>

#include "platform/bios_keys.h"
#include "platform/key_bytes.h"
#include "platform/platform.h"
#include "platform/sdl/backend.h"

namespace sdl {
namespace {

constexpr auto IdlePoll = std::chrono::milliseconds(1);

struct KeyCode {
  SDL_Scancode Key;
  Keystroke Gives;
};

// Keys that type no text but a control character.
constexpr KeyCode ControlKeys[] = {
    {SDL_SCANCODE_RETURN, {keybyte::Enter, 0}}, {SDL_SCANCODE_KP_ENTER, {keybyte::Enter, 0}},
    {SDL_SCANCODE_ESCAPE, {keybyte::Esc, 0}},   {SDL_SCANCODE_BACKSPACE, {keybyte::Backspace, 0}},
    {SDL_SCANCODE_TAB, {keybyte::Tab, 0}},
};

constexpr KeyCode ExtendedKeys[] = {
    {SDL_SCANCODE_UP, {0, keybyte::Up}},         {SDL_SCANCODE_LEFT, {0, keybyte::Left}},
    {SDL_SCANCODE_RIGHT, {0, keybyte::Right}},   {SDL_SCANCODE_DOWN, {0, keybyte::Down}},
    {SDL_SCANCODE_HOME, {0, keybyte::Home}},     {SDL_SCANCODE_END, {0, keybyte::End}},
    {SDL_SCANCODE_PAGEUP, {0, keybyte::PageUp}}, {SDL_SCANCODE_PAGEDOWN, {0, keybyte::PageDown}},
    {SDL_SCANCODE_INSERT, {0, keybyte::Insert}}, {SDL_SCANCODE_DELETE, {0, keybyte::Delete}},
    {SDL_SCANCODE_F1, {0, keybyte::F1}},         {SDL_SCANCODE_F2, {0, keybyte::F2}},
    {SDL_SCANCODE_F3, {0, keybyte::F3}},         {SDL_SCANCODE_F4, {0, keybyte::F4}},
    {SDL_SCANCODE_F5, {0, keybyte::F5}},         {SDL_SCANCODE_F6, {0, keybyte::F6}},
    {SDL_SCANCODE_F7, {0, keybyte::F7}},         {SDL_SCANCODE_F8, {0, keybyte::F8}},
    {SDL_SCANCODE_F9, {0, keybyte::F9}},         {SDL_SCANCODE_F10, {0, keybyte::F10}},
};

// With Num Lock off the keypad moves, as on the PC.
constexpr KeyCode KeypadKeys[] = {
    {SDL_SCANCODE_KP_8, {0, keybyte::Up}},     {SDL_SCANCODE_KP_4, {0, keybyte::Left}},
    {SDL_SCANCODE_KP_6, {0, keybyte::Right}},  {SDL_SCANCODE_KP_2, {0, keybyte::Down}},
    {SDL_SCANCODE_KP_7, {0, keybyte::Home}},   {SDL_SCANCODE_KP_1, {0, keybyte::End}},
    {SDL_SCANCODE_KP_9, {0, keybyte::PageUp}}, {SDL_SCANCODE_KP_3, {0, keybyte::PageDown}},
    {SDL_SCANCODE_KP_0, {0, keybyte::Insert}}, {SDL_SCANCODE_KP_PERIOD, {0, keybyte::Delete}},
};

BiosKeyBuffer keys;
double lastEmptyPoll = -1;  // when KeyWaiting last found nothing

template <std::size_t N>
bool StoreFrom(const KeyCode (&table)[N], SDL_Scancode key) {
  for (const KeyCode& code : table)
    if (code.Key == key) {
      keys.Store(code.Gives);
      return true;
    }
  return false;
}

bool IsEnter(SDL_Scancode key) {
  return key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER;
}

}  // namespace

// Held keys arrive again as repeats from the host, the way the BIOS repeated them.
void HandleKeyDown(const SDL_KeyboardEvent& event) {
  const SDL_Scancode key = event.keysym.scancode;
  const uint16_t mod = event.keysym.mod;
  if (IsEnter(key) && (mod & KMOD_ALT)) {
    if (!event.repeat) ToggleFullscreen();
    return;
  }
  if (key == SDL_SCANCODE_F10 && (mod & KMOD_CTRL)) {
    if (!event.repeat) ReleaseMouse();
    return;
  }
  if (StoreFrom(ControlKeys, key) || StoreFrom(ExtendedKeys, key)) return;
  if (!(mod & KMOD_NUM)) StoreFrom(KeypadKeys, key);
}

// Letters and symbols come as the host's text, so that its keyboard layout applies.
void HandleTextInput(const SDL_TextInputEvent& event) {
  const std::string_view text(event.text);
  for (std::size_t i = 0; i < text.size();) {
    const int code = cp437::FromCodePoint(cp437::DecodeUtf8(text, i));
    if (code >= ' ' && code != 127) keys.Store({static_cast<uint8_t>(code), 0});
  }
}

}  // namespace sdl

// A loop that only polls would keep a core busy, so an empty poll that follows another
// within a frame yields a millisecond. A loop paced by the retrace polls once a frame and
// is not held up here.
bool KeyWaiting() {
  sdl::PumpEvents();
  sdl::PresentIfDue();
  if (sdl::keys.ByteWaiting()) return true;
  const double now = sdl::Now();
  if (now - sdl::lastEmptyPoll < FramePeriod) std::this_thread::sleep_for(sdl::IdlePoll);
  sdl::lastEmptyPoll = now;
  return false;
}

uint8_t ReadKeyByte() {
  while (!sdl::keys.ByteWaiting()) WaitRetrace();
  return sdl::keys.NextByte();
}

ShortText ReadConsoleLine() { ErrorExit("the game window has no console to read a line from"); }
