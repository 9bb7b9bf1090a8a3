#include "config/own_files.h"

#include <xmp.h>

#include <string>
#include <string_view>

#include "config/config.h"
#include "platform/posix/file_names.h"

namespace {

constexpr std::size_t LongestName = 255;  // bytes of UTF-8, as Linux and the browser keep names

// The PCX header fields LoadPcx relies on, and the picture it fills.
constexpr std::size_t HeaderSize = 128;
constexpr std::size_t TrailerSize = 769;  // the marker and the 768-byte colour table
constexpr uint8_t Manufacturer = 10, RunLengthEncoding = 1, BitsPerPixel = 8, Planes = 1;
constexpr uint8_t PaletteMarker = 12;
constexpr int Width = 320, Height = 200;
constexpr uint8_t RunFlags = 0xC0, RunLengthMask = 0x3F;

int Word(const uint8_t* bytes, std::size_t at) { return bytes[at] | bytes[at + 1] << 8; }

// Whether the encoded data fills every pixel of the plane before it ends.
bool FillsPlane(const uint8_t* in, const uint8_t* end) {
  std::size_t pixels = 0;
  while (pixels < std::size_t{Width} * Height && in < end) {
    const uint8_t value = *in++;
    if ((value & RunFlags) != RunFlags) {
      ++pixels;
    } else {
      if (in == end) return false;
      ++in;
      pixels += value & RunLengthMask;
    }
  }
  return pixels >= std::size_t{Width} * Height;
}

// LoadPcx takes the colour table from the end and decodes rows of BytesPerLine into the
// 320-pixel plane without re-aligning them: only a 320 x 200 picture of one 8-bit plane
// shows as drawn.
bool IsGamePicture(const uint8_t* bytes, std::size_t size) {
  if (size < HeaderSize + TrailerSize) return false;
  const int width = Word(bytes, 8) - Word(bytes, 4) + 1;
  const int height = Word(bytes, 10) - Word(bytes, 6) + 1;
  return bytes[0] == Manufacturer && bytes[2] == RunLengthEncoding && bytes[3] == BitsPerPixel &&
         bytes[65] == Planes && width == Width && height == Height && Word(bytes, 66) == Width &&
         bytes[size - TrailerSize] == PaletteMarker &&
         FillsPlane(bytes + HeaderSize, bytes + size - TrailerSize);
}

bool IsPlayableModule(const uint8_t* bytes, std::size_t size) {
  const xmp_context context = xmp_create_context();
  const bool loaded = xmp_load_module_from_memory(context, bytes, static_cast<long>(size)) == 0;
  if (loaded) xmp_release_module(context);
  xmp_free_context(context);
  return loaded;
}

}  // namespace

std::size_t OwnFileLimit(OwnFileKind kind) {
  return kind == OwnFileKind::Module ? ModuleFileLimit : PictureFileLimit;
}

const char* OwnFilePattern(OwnFileKind kind) {
  return kind == OwnFileKind::Module ? "*.MOD" : "*.PCX";
}

bool FileNameUsable(const ShortText& name) {
  for (const char c : name.View()) {
    const auto b = static_cast<uint8_t>(c);
    if (b < 0x20 || b == 0x7F) return false;
  }
  return !name.Empty() && name.Utf8().size() <= LongestName;
}

bool OwnFileNameUsable(OwnFileKind kind, const ShortText& name) {
  const std::string_view view = name.View();
  return FileNameUsable(name) && view.find_first_of("/\\") == std::string_view::npos &&
         view.front() != '.' && MatchesPattern(view, OwnFilePattern(kind));
}

OwnFileVerdict CheckOwnFileBytes(OwnFileKind kind, const uint8_t* bytes, std::size_t size) {
  if (size > OwnFileLimit(kind)) return OwnFileVerdict::TooLarge;
  if (kind == OwnFileKind::Picture)
    return IsGamePicture(bytes, size) ? OwnFileVerdict::Usable : OwnFileVerdict::NotPicture;
  return IsPlayableModule(bytes, size) ? OwnFileVerdict::Usable : OwnFileVerdict::NotModule;
}

OwnFileVerdict CheckOwnFile(OwnFileKind kind, std::string_view utf8Name, const uint8_t* bytes,
                            std::size_t size) {
  std::string cp437Name;
  if (!cp437::FromUtf8(utf8Name, cp437Name) || cp437Name.size() > ShortText::MaxLength ||
      !OwnFileNameUsable(kind, ShortText(cp437Name)))
    return OwnFileVerdict::NameUnusable;
  return CheckOwnFileBytes(kind, bytes, size);
}
