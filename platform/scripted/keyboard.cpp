// The BIOS keyboard: a buffer of 15 keystrokes read as a byte stream.
#include "platform/bios_keys.h"
#include "platform/scripted/machine.h"
#include "platform/scripted/scripted.h"

namespace scripted {
namespace {

constexpr double PollMs = 1.0;  // what a poll that finds nothing costs in virtual time

BiosKeyBuffer keys;

}  // namespace

void ResetKeyboard() { keys.Clear(); }

void PressKey(uint8_t character) { keys.Store({character, 0}); }
void PressExtended(uint8_t scanCode) { keys.Store({0, scanCode}); }

void TypeText(std::string_view cp437Text) {
  for (char c : cp437Text) PressKey(static_cast<uint8_t>(c));
}

int KeysWaiting() { return keys.Keystrokes(); }

}  // namespace scripted

bool KeyWaiting() {
  if (scripted::keys.ByteWaiting()) return true;
  scripted::AdvanceTo(scripted::VirtualMs() + scripted::PollMs);
  return scripted::keys.ByteWaiting();
}

uint8_t ReadKeyByte() {
  while (!scripted::keys.ByteWaiting()) WaitRetrace();
  return scripted::keys.NextByte();
}

ShortText ReadConsoleLine() { ErrorExit("no console to read a line from"); }
