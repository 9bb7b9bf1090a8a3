// The BIOS keyboard buffer, shared by the backends: at most 15 keystrokes, read as a byte
// stream in which an extended key gives 0 and then its scan code.
#pragma once

#include <cstdint>
#include <deque>

struct Keystroke {
  uint8_t Character;  // 0 for an extended key
  uint8_t ScanCode;
};

// A port feature beside the keyboard (online play): a source of key bytes that the game
// reads before the keyboard's own, and a say in each of the keyboard's own bytes.
enum class KeyFate {
  Game,  // the game reads it as always
  Feed,  // it goes to the feed instead (sent to the server, acted on when it comes back)
  Wait,  // it stays in the buffer for now
};
struct KeyFeed {
  KeyFate (*FateOf)(uint8_t byte);
  void (*TakeKeyboardByte)(uint8_t byte);
  bool (*ByteWaiting)();
  uint8_t (*NextByte)();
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
  bool ByteWaiting() {
    if (!ActiveKeyFeed) return OwnByteWaiting();
    PassBytesToFeed();
    return ActiveKeyFeed->ByteWaiting() || OwnByteReadable();
  }
  // The next byte; only when ByteWaiting(). The scan code of an extended key comes right
  // after its 0, before any fed byte.
  uint8_t NextByte() {
    if (ActiveKeyFeed && !scanCodePending_ && ActiveKeyFeed->ByteWaiting())
      return ActiveKeyFeed->NextByte();
    return NextOwnByte();
  }
  int Keystrokes() const { return static_cast<int>(keys_.size()); }
  void Clear() {
    keys_.clear();
    scanCodePending_ = false;
  }

 private:
  bool OwnByteWaiting() const { return scanCodePending_ || !keys_.empty(); }
  uint8_t PeekOwnByte() const {
    return scanCodePending_ ? pendingScanCode_ : keys_.front().Character;
  }
  bool OwnByteReadable() const {
    return OwnByteWaiting() && ActiveKeyFeed->FateOf(PeekOwnByte()) == KeyFate::Game;
  }
  void PassBytesToFeed() {
    while (OwnByteWaiting() && ActiveKeyFeed->FateOf(PeekOwnByte()) == KeyFate::Feed)
      ActiveKeyFeed->TakeKeyboardByte(NextOwnByte());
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
