// The BIOS keyboard on a terminal: the bytes of standard input turned into the BIOS byte
// stream (CP437 characters, 0 and a scan code for the keys a terminal sends as escape
// sequences), and whole lines read with the terminal's own editing.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <string>

#include "platform/key_bytes.h"
#include "platform/platform.h"
#include "platform/terminal/terminal.h"

namespace {

constexpr uint8_t Enter = 13;
constexpr uint8_t Backspace = 8;
constexpr uint8_t Escape = 27;
constexpr uint8_t Delete = 127;
constexpr uint8_t ExtendedKey = 0;
constexpr uint8_t CtrlAtScanCode = 3;  // Ctrl+@ types a 0, which the BIOS gave as 0 and 3
// A terminal sends an escape sequence at once; a lone Esc is followed by nothing this soon.
constexpr int EscapeSequenceMs = 50;
constexpr int IdlePollMs = 1;

std::string input;  // bytes read from standard input, not yet used
std::size_t inputUsed = 0;
std::deque<uint8_t> keyBytes;  // the BIOS stream, decoded ahead of its reader
bool inputEnded = false;

[[noreturn]] void EndOfInput() { ErrorExit("standard input: end of input"); }

// Whether a byte can be taken within the time (waiting for ever when waitMs is -1); false
// at the end of input.
bool InputWithin(int waitMs) {
  if (inputUsed < input.size()) return true;
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  int ready;
  while ((ready = poll(&fd, 1, waitMs)) < 0 && errno == EINTR) {
  }
  if (ready <= 0) return false;
  char chunk[256];
  ssize_t n;
  while ((n = read(STDIN_FILENO, chunk, sizeof chunk)) < 0 && errno == EINTR) {
  }
  if (n < 0) ErrorExit(std::string("standard input: ") + std::strerror(errno));
  if (n == 0) {
    inputEnded = true;
    return false;
  }
  input.erase(0, inputUsed);
  inputUsed = 0;
  input.append(chunk, static_cast<std::size_t>(n));
  return true;
}

uint8_t TakeByte() {
  if (!InputWithin(-1)) EndOfInput();
  return static_cast<uint8_t>(input[inputUsed++]);
}

// PC scan codes of the keys a terminal sends as escape sequences.
using keybyte::End, keybyte::F1, keybyte::F6, keybyte::Home, keybyte::Insert, keybyte::Left,
    keybyte::Right, keybyte::Up, keybyte::Down;
constexpr uint8_t PgUp = keybyte::PageUp, PgDn = keybyte::PageDown, DeleteKey = keybyte::Delete;

// The scan code of a CSI or SS3 sequence's key from its last byte and first number; 0 for
// a key the BIOS would not know.
uint8_t ScanCodeOf(char last, int number) {
  switch (last) {
    case 'A': return Up;
    case 'B': return Down;
    case 'C': return Right;
    case 'D': return Left;
    case 'H': return Home;
    case 'F': return End;
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return static_cast<uint8_t>(F1 + last - 'P');
    case '~': break;
    default: return 0;
  }
  switch (number) {
    case 1:
    case 7: return Home;
    case 2: return Insert;
    case 3: return DeleteKey;
    case 4:
    case 8: return End;
    case 5: return PgUp;
    case 6: return PgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return static_cast<uint8_t>(F1 + number - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return static_cast<uint8_t>(F6 + number - 17);
    default: return 0;
  }
}

// After Esc: the rest of a sequence, turned into an extended key; Esc itself when nothing
// of a sequence follows.
void DecodeEscape() {
  if (!InputWithin(EscapeSequenceMs) || (input[inputUsed] != '[' && input[inputUsed] != 'O')) {
    keyBytes.push_back(Escape);
    return;
  }
  ++inputUsed;
  // Only the first number names the key; the ones after ';' are modifiers.
  int number = 0;
  bool firstNumber = true;
  uint8_t b;
  while ((b = TakeByte()) < 0x40 || b > 0x7E) {
    if (b == ';') firstNumber = false;
    if (firstNumber && b >= '0' && b <= '9' && number < 100) number = number * 10 + b - '0';
  }
  const uint8_t scanCode = ScanCodeOf(static_cast<char>(b), number);
  if (scanCode == 0) return;
  keyBytes.push_back(ExtendedKey);
  keyBytes.push_back(scanCode);
}

bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// How many continuation bytes follow a UTF-8 lead byte; -1 for a byte that leads nothing.
int ContinuationsAfter(uint8_t lead) {
  if (lead >= 0xC0 && lead < 0xE0) return 1;
  if (lead >= 0xE0 && lead < 0xF0) return 2;
  if (lead >= 0xF0 && lead < 0xF8) return 3;
  return -1;
}

// A UTF-8 character as its CP437 byte; a character CP437 has not got gives no key. A
// malformed sequence gives no key either and takes only its bad bytes: the byte that broke
// it starts the next key. A terminal sends a character's bytes at once.
void DecodeCharacter(uint8_t lead) {
  std::string sequence(1, static_cast<char>(lead));
  const int extra = ContinuationsAfter(lead);
  for (int k = 0; k < extra; ++k) {
    if (!InputWithin(EscapeSequenceMs) || !IsContinuation(input[inputUsed])) return;
    sequence.push_back(input[inputUsed++]);
  }
  std::size_t at = 0;
  const int b = cp437::FromCodePoint(cp437::DecodeUtf8(sequence, at));
  if (b > 0) keyBytes.push_back(static_cast<uint8_t>(b));
}

// One key from the input, as the BIOS would give it.
void DecodeKey() {
  const uint8_t b = TakeByte();
  if (b == Escape) {
    DecodeEscape();
  } else if (b == '\n') {
    keyBytes.push_back(Enter);
  } else if (b == 0) {
    keyBytes.push_back(ExtendedKey);
    keyBytes.push_back(CtrlAtScanCode);
  } else if (b == Delete) {
    keyBytes.push_back(Backspace);
  } else if (b >= 0x80) {
    DecodeCharacter(b);
  } else {
    keyBytes.push_back(b);
  }
}

}  // namespace

bool KeyWaiting() {
  terminal::UseKeyMode();
  while (keyBytes.empty() && InputWithin(IdlePollMs)) DecodeKey();
  // A poll would otherwise find nothing for ever.
  if (keyBytes.empty() && inputEnded) EndOfInput();
  return !keyBytes.empty();
}

uint8_t ReadKeyByte() {
  terminal::UseKeyMode();
  while (keyBytes.empty()) DecodeKey();
  const uint8_t b = keyBytes.front();
  keyBytes.pop_front();
  return b;
}

ShortText ReadConsoleLine() {
  terminal::UseLineMode();
  // Kept only as far as a text can reach; the rest of a longer line is read and dropped.
  constexpr std::size_t LongestUtf8 = 4 * (ShortText::MaxLength + 1);
  std::string line;
  for (uint8_t b; (b = TakeByte()) != '\n';)
    if (line.size() < LongestUtf8) line.push_back(static_cast<char>(b));
  // A character without a CP437 byte becomes 0, which no file name can hold; so does the
  // last character of a line too long for a text, rather than the line being cut.
  ShortText text;
  int characters = 0;
  for (std::size_t i = 0; i < line.size(); ++characters) {
    const int b = cp437::FromCodePoint(cp437::DecodeUtf8(line, i));
    text.Push(static_cast<uint8_t>(b < 0 ? 0 : b));
  }
  if (characters > ShortText::MaxLength) {
    text.PopBack();
    text.Push(0);
  }
  return text;
}
