// Text as the game keeps it: code page 437 bytes, at most 255 of them.
// Literals are written readably in UTF-8 and converted at compile time with Cp437().
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cp437 {

// Unicode code point of every CP437 byte 128..255.
inline constexpr char32_t HighHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// The CP437 byte of a code point, or -1 when CP437 has none.
constexpr int FromCodePoint(char32_t c) {
  if (c < 0x80) return static_cast<int>(c);
  for (int i = 0; i < 128; ++i)
    if (HighHalf[i] == c) return 0x80 + i;
  return -1;
}

constexpr char32_t ToCodePoint(uint8_t b) { return b < 0x80 ? b : HighHalf[b - 0x80]; }

// The length of the well-formed UTF-8 sequence at s[i] (no overlong forms, no surrogates,
// nothing above U+10FFFF), or 0 when the byte there does not start one.
constexpr std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
  const auto at = [&](std::size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t lead = at(i);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  uint8_t low = 0x80, high = 0xBF;  // the range of the byte after the lead
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  else
    return 0;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  if (i + length > s.size()) return 0;
  if (at(i + 1) < low || at(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k)
    if ((at(i + k) & 0xC0) != 0x80) return 0;
  return length;
}

// Decodes one UTF-8 sequence at s[i], advancing i; a byte that starts no well-formed
// sequence is passed alone and gives U+FFFD.
constexpr char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  const std::size_t length = Utf8SequenceLength(s, i);
  if (length == 0) {
    ++i;
    return 0xFFFD;
  }
  const auto lead = static_cast<uint8_t>(s[i++]);
  if (length == 1) return lead;
  char32_t c = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) c = (c << 6) | (static_cast<uint8_t>(s[i++]) & 0x3F);
  return c;
}

// UTF-8 text to CP437 bytes; false when a character has no CP437 byte.
bool FromUtf8(std::string_view utf8, std::string& out);
// CP437 bytes to UTF-8, for file names and the terminal.
std::string ToUtf8(std::string_view bytes);

template <std::size_t N>
struct Literal {
  std::array<char, N> Bytes{};
  std::size_t Length = 0;
  constexpr std::string_view View() const { return {Bytes.data(), Length}; }
};

}  // namespace cp437

// A readable UTF-8 literal as CP437 bytes. In a constant expression an unmappable
// character is a compile error.
template <std::size_t N>
constexpr cp437::Literal<N> Cp437(const char (&utf8)[N]) {
  cp437::Literal<N> out;
  const std::string_view s(utf8, N - 1);
  for (std::size_t i = 0; i < s.size();) {
    const int b = cp437::FromCodePoint(cp437::DecodeUtf8(s, i));
    if (b < 0) throw "character without a CP437 byte";
    out.Bytes[out.Length++] = static_cast<char>(b);
  }
  return out;
}

// The game's text type: a length byte and up to 255 CP437 characters.
class ShortText {
 public:
  static constexpr int MaxLength = 255;

  constexpr ShortText() = default;
  ShortText(std::string_view cp437Bytes) { Assign(cp437Bytes); }
  template <std::size_t N>
  ShortText(const cp437::Literal<N>& literal) {
    Assign(literal.View());
  }

  int Length() const { return length_; }
  bool Empty() const { return length_ == 0; }
  std::string_view View() const { return {chars_.data(), length_}; }
  std::string Utf8() const { return cp437::ToUtf8(View()); }
  // 1-based, as the game counts characters.
  uint8_t At(int position) const { return static_cast<uint8_t>(chars_[position - 1]); }

  // Appends as much as fits; the rest is cut, as a 255-character text would be.
  ShortText& Append(std::string_view more) {
    for (char c : more) {
      if (length_ == MaxLength) break;
      chars_[length_++] = c;
    }
    return *this;
  }
  ShortText& Append(const ShortText& more) { return Append(more.View()); }
  void Push(uint8_t c) { Append(std::string_view(reinterpret_cast<const char*>(&c), 1)); }
  void PopBack() {
    if (length_ > 0) --length_;
  }

  friend ShortText operator+(ShortText a, const ShortText& b) { return a.Append(b); }
  friend bool operator==(const ShortText& a, const ShortText& b) { return a.View() == b.View(); }
  friend bool operator!=(const ShortText& a, const ShortText& b) { return !(a == b); }

 private:
  void Assign(std::string_view bytes) {
    length_ = 0;
    Append(bytes);
  }

  uint8_t length_ = 0;
  std::array<char, MaxLength> chars_{};
};
