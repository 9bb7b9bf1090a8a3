// The BIOS keyboard: a buffer of 15 keystrokes read as a byte stream.
#include <deque>

#include "platform/scripted/machine.h"
#include "platform/scripted/scripted.h"

namespace scripted {
namespace {

constexpr std::size_t BufferSize = 15;
constexpr double PollMs = 1.0;  // what a poll that finds nothing costs in virtual time

struct Keystroke {
  uint8_t Character;  // 0 for an extended key
  uint8_t ScanCode;
};

std::deque<Keystroke> buffer;
// The scan code of an extended key whose 0 has been read, kept outside the buffer as the
// Pascal CRT unit keeps it.
bool scanCodePending = false;
uint8_t pendingScanCode = 0;

void Store(Keystroke key) {
  if (buffer.size() < BufferSize) buffer.push_back(key);
}

bool ByteWaiting() { return scanCodePending || !buffer.empty(); }

}  // namespace

void ResetKeyboard() {
  buffer.clear();
  scanCodePending = false;
}

void PressKey(uint8_t character) { Store({character, 0}); }
void PressExtended(uint8_t scanCode) { Store({0, scanCode}); }

void TypeText(std::string_view cp437Text) {
  for (char c : cp437Text) PressKey(static_cast<uint8_t>(c));
}

int KeysWaiting() { return static_cast<int>(buffer.size()); }

}  // namespace scripted

bool KeyWaiting() {
  if (scripted::ByteWaiting()) return true;
  scripted::AdvanceTo(scripted::VirtualMs() + scripted::PollMs);
  return scripted::ByteWaiting();
}

uint8_t ReadKeyByte() {
  while (!scripted::ByteWaiting()) WaitVerticalRetrace();
  if (scripted::scanCodePending) {
    scripted::scanCodePending = false;
    return scripted::pendingScanCode;
  }
  const scripted::Keystroke key = scripted::buffer.front();
  scripted::buffer.pop_front();
  if (key.Character == 0) {
    scripted::scanCodePending = true;
    scripted::pendingScanCode = key.ScanCode;
  }
  return key.Character;
}

ShortText ReadConsoleLine() { ErrorExit("no console to read a line from"); }
