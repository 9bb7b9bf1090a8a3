// The BIOS keyboard from the page's key events: KeyboardEvent.code for the keys that type
// no text, KeyboardEvent.key for the text, so that the player's own layout applies.
#include <emscripten.h>

#include <cstring>
#include <string_view>

#include "platform/bios_keys.h"
#include "platform/key_bytes.h"
#include "platform/platform.h"
#include "platform/web/backend.h"

namespace web {
namespace {

struct KeyCode {
  const char* Name;
  Keystroke Gives;
};

// By KeyboardEvent.code: keys that type no text but a control character.
constexpr KeyCode ControlKeys[] = {
    {"Enter", {keybyte::Enter, 0}},
    {"NumpadEnter", {keybyte::Enter, 0}},
    {"Escape", {keybyte::Esc, 0}},
    {"Backspace", {keybyte::Backspace, 0}},
};

// By KeyboardEvent.key, so that the keypad with Num Lock off moves, as on the PC.
constexpr KeyCode ExtendedKeys[] = {
    {"ArrowUp", {0, keybyte::Up}},
    {"ArrowLeft", {0, keybyte::Left}},
    {"ArrowRight", {0, keybyte::Right}},
    {"ArrowDown", {0, keybyte::Down}},
    {"Home", {0, keybyte::Home}},
    {"End", {0, keybyte::End}},
    {"PageUp", {0, keybyte::PageUp}},
    {"PageDown", {0, keybyte::PageDown}},
    {"Insert", {0, keybyte::Insert}},
    {"Delete", {0, keybyte::Delete}},
    {"F1", {0, keybyte::F1}},
    {"F2", {0, keybyte::F2}},
    {"F3", {0, keybyte::F3}},
    {"F4", {0, keybyte::F4}},
    {"F5", {0, keybyte::F5}},
    {"F6", {0, keybyte::F6}},
    {"F7", {0, keybyte::F7}},
    {"F8", {0, keybyte::F8}},
    {"F9", {0, keybyte::F9}},
    {"F10", {0, keybyte::F10}},
};

BiosKeyBuffer keys;
uint32_t waitsAtEmptyPoll = ~0u;  // the game's waits when KeyWaiting last found nothing
uint32_t pollWaits = 0;           // the polls that waited for a retrace themselves

template <std::size_t N>
bool StoreFrom(const KeyCode (&table)[N], const char* name) {
  for (const KeyCode& code : table)
    if (std::strcmp(code.Name, name) == 0) {
      keys.Store(code.Gives);
      return true;
    }
  return false;
}

// A key that types one character with a CP437 code.
bool StoreText(std::string_view key) {
  if (key.empty()) return false;
  std::size_t end = 0;
  const int code = cp437::FromCodePoint(cp437::DecodeUtf8(key, end));
  if (end != key.size() || code < ' ' || code == 127) return false;
  keys.Store({static_cast<uint8_t>(code), 0});
  return true;
}

}  // namespace

// A loop paced by the retrace or a delay has waited since its last poll and needs no wake
// of its own (a short delay's turn comes at the next retrace); a loop that only polls
// waits for the next retrace, as often as the game's frames, and a key pressed meanwhile is
// there when it wakes.
void YieldIfPollingAgain() {
  if (GameWaits() == waitsAtEmptyPoll) {
    ++pollWaits;
    SleepUntil(NextRetraceAfter(Now()));
  }
  waitsAtEmptyPoll = GameWaits();
}

}  // namespace web

// For the page's tests: how often a poll has waited for a retrace of its own.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t kr_poll_waits() { return web::pollWaits; }

// A key press from the page (held keys come again as the browser repeats them, as the BIOS
// repeated them). With Ctrl, Alt or Meta held the key is the browser's, not the game's.
// Returns whether the game took it.
extern "C" EMSCRIPTEN_KEEPALIVE int kr_key_down(const char* code, const char* key,
                                                int withModifier) {
  if (withModifier) return 0;
  const bool taken = web::StoreFrom(web::ControlKeys, code) ||
                     web::StoreFrom(web::ExtendedKeys, key) || web::StoreText(key);
  if (taken) web::Arrived();
  return taken;
}

bool KeyWaiting() {
  web::PresentIfDue();
  if (web::keys.ByteWaiting()) return true;
  web::YieldIfPollingAgain();
  return web::keys.ByteWaiting();
}

uint8_t ReadKeyByte() {
  while (!web::keys.ByteWaiting()) WaitRetrace();
  return web::keys.NextByte();
}

ShortText ReadConsoleLine() { ErrorExit("the page has no console to read a line from"); }
