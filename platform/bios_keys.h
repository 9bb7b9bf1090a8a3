// The BIOS keyboard buffer, shared by the backends: at most 15 keystrokes, read as a byte
// stream in which an extended key gives 0 and then its scan code.
#pragma once

#include <cstdint>
#include <deque>

struct Keystroke {
  uint8_t Character;  // 0 for an extended key
  uint8_t ScanCode;
};

class BiosKeyBuffer {
 public:
  static constexpr std::size_t Capacity = 15;

  // Dropped when the buffer is full, as by the BIOS.
  void Store(Keystroke key) {
    if (keys_.size() < Capacity) keys_.push_back(key);
  }
  bool ByteWaiting() const { return scanCodePending_ || !keys_.empty(); }
  // The next byte; only when ByteWaiting().
  uint8_t NextByte() {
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
  int Keystrokes() const { return static_cast<int>(keys_.size()); }
  void Clear() {
    keys_.clear();
    scanCodePending_ = false;
  }

 private:
  std::deque<Keystroke> keys_;
  // The scan code of an extended key whose 0 has been read, kept outside the buffer as the
  // Pascal CRT unit keeps it.
  bool scanCodePending_ = false;
  uint8_t pendingScanCode_ = 0;
};
