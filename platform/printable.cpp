#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/short_text.h"

namespace {

std::string Hex(unsigned value, const char* format) {
  char out[16];
  std::snprintf(out, sizeof out, format, value);
  return out;
}

}  // namespace

std::string Printable(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = static_cast<uint8_t>(utf8[i]);
    const std::size_t length = cp437::Utf8SequenceLength(utf8, i);
    if (length == 0) {
      out += Hex(byte, "\\x%02x");
      ++i;
    } else if (byte == '\n') {
      out += "\\n";
      ++i;
    } else if (byte == '\r') {
      out += "\\r";
      ++i;
    } else if (byte == '\t') {
      out += "\\t";
      ++i;
    } else if (byte < 0x20 || byte == 0x7F) {
      out += Hex(byte, "\\x%02x");
      ++i;
    } else if (byte == 0xC2 && static_cast<uint8_t>(utf8[i + 1]) < 0xA0) {
      // U+0080..U+009F: some terminals take these as 8-bit control codes.
      out += Hex(static_cast<uint8_t>(utf8[i + 1]), "\\u%04x");
      i += 2;
    } else {
      out.append(utf8, i, length);
      i += length;
    }
  }
  return out;
}
