// The BIOS keyboard buffer, shared by the backends: at most 15 keystrokes, read as a byte
// stream in which an extended key gives 0 and then its scan code.
#pragma once

#include <cstdint>
#include <deque>

struct Keystroke {
  uint8_t Character;  // 0 for an extended key
  uint8_t ScanCode;
};

// A port feature: key bytes from beside this keyboard (the remote player's keys, online),
// read before the keyboard's own. While it holds the keyboard (a match being rebuilt), the
// keyboard's own bytes wait in the buffer; each one read is shown to KeyboardByteRead.
struct KeyFeed {
  bool (*ByteWaiting)();
  uint8_t (*NextByte)();
  bool (*HoldsKeyboard)();
  void (*KeyboardByteRead)(uint8_t byte);
};
// None unless online play sets one.
inline const KeyFeed* ActiveKeyFeed = nullptr;

class BiosKeyBuffer {
 public:
  static constexpr std::size_t Capacity = 15;

  // Dropped when the buffer is full, as by the BIOS.
  void Store(Keystroke key) {
    if (keys_.size() < Capacity) keys_.push_back(key);
  }
  bool ByteWaiting() const {
    if (ActiveKeyFeed && ActiveKeyFeed->ByteWaiting()) return true;
    return OwnByteWaiting();
  }
  // The next byte; only when ByteWaiting().
  // The scan code of an extended key comes right after its 0, before any fed byte.
  uint8_t NextByte() {
    if (!scanCodePending_ && ActiveKeyFeed && ActiveKeyFeed->ByteWaiting())
      return ActiveKeyFeed->NextByte();
    const uint8_t byte = NextOwnByte();
    if (ActiveKeyFeed) ActiveKeyFeed->KeyboardByteRead(byte);
    return byte;
  }
  int Keystrokes() const { return static_cast<int>(keys_.size()); }
  void Clear() {
    keys_.clear();
    scanCodePending_ = false;
  }

 private:
  bool OwnByteWaiting() const {
    if (ActiveKeyFeed && ActiveKeyFeed->HoldsKeyboard()) return false;
    return scanCodePending_ || !keys_.empty();
  }
  uint8_t NextOwnByte() {
    if (scanCodePending_) {
      scanCodePending_ = false;
      return pendingScanCode_;
    }
    const Keystroke key = keys_.front();
    keys_.pop_front();
    if (key.Character == 0) {
      scanCodePending_ = true;
      pendingScanCode_ = key.ScanCode;
    }
    return key.Character;
  }

  std::deque<Keystroke> keys_;
  // The scan code of an extended key whose 0 has been read, kept outside the buffer as the
  // Pascal CRT unit keeps it.
  bool scanCodePending_ = false;
  uint8_t pendingScanCode_ = 0;
};
