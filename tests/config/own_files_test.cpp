// The one check of own modules and pictures: names the game can list, the game's size
// limits, pictures LoadPcx shows whole and modules libxmp plays.
#include "config/own_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/graphics/pcx_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A picture of width x height pixels in one 8-bit plane, as a paint program writes it.
Bytes Picture(int width, int height) {
  // One byte per pixel, all of the same colour.
  const Bytes pixels(static_cast<std::size_t>(width) * height, 7);
  PcxPicture picture;
  // Ymax is the last row, not the number of rows: 199 for a height of 200.
  picture.Ymax = static_cast<uint16_t>(height - 1);
  picture.BytesPerLine = static_cast<uint16_t>(width);
  picture.Encoded = EncodePcxRows(pixels.data(), width, height);
  return PcxBytes(picture);
}

// The smallest ProTracker module: a header of 31 empty samples, one order, one empty pattern.
Bytes Module() {
  // The header takes 1084 bytes, and a pattern of 64 rows, 4 channels and 4 bytes a note takes
  // 1024.
  Bytes bytes(1084 + 1024, 0);
  std::memcpy(bytes.data(), "own tune", 8);
  bytes[950] = 1;  // song length
  bytes[951] = 127;
  // The tag at offset 1080 marks a module with four channels and 31 samples.
  std::memcpy(bytes.data() + 1080, "M.K.", 4);
  return bytes;
}

OwnFileVerdict Check(OwnFileKind kind, const std::string& name, const Bytes& bytes) {
  return CheckOwnFile(kind, name, bytes.data(), bytes.size());
}

struct NameCase {
  const char* Case;
  std::string Utf8Name;
  OwnFileKind Kind;
  bool Usable;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NameCase. It makes a failure show the name of the case instead of raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.Case; }

class OwnFileNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(OwnFileNameTest, IsTakenOnlyWhenTheGameCanListIt) {
  const NameCase& c = GetParam();
  // The contents are valid for the kind in each case, so only the name can decide the verdict.
  const Bytes bytes = c.Kind == OwnFileKind::Module ? Module() : Picture(320, 200);
  EXPECT_EQ(Check(c.Kind, c.Utf8Name, bytes),
            c.Usable ? OwnFileVerdict::Usable : OwnFileVerdict::NameUnusable);
}

std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

const std::string Longest = std::string(251, 'n') + ".MOD";  // 255 bytes

// The limit of 255 counts bytes of UTF-8, not letters. As "ä" takes two bytes, 125 of them and
// ".MOD" make 254, while 126 make 256 and are refused, although in code page 437 they would be
// only 130.
INSTANTIATE_TEST_SUITE_P(
    Names, OwnFileNameTest,
    ::testing::Values(
        NameCase{"plain", "OMA.MOD", OwnFileKind::Module, true},
        NameCase{"lower case", "oma.pcx", OwnFileKind::Picture, true},
        NameCase{"Finnish letters", "Kävely.mod", OwnFileKind::Module, true},
        NameCase{"longest", Longest, OwnFileKind::Module, true},
        NameCase{"one byte too long", "n" + Longest, OwnFileKind::Module, false},
        NameCase{"longest in Finnish", Repeated("ä", 125) + ".MOD", OwnFileKind::Module, true},
        NameCase{"too long as UTF-8", Repeated("ä", 126) + ".MOD", OwnFileKind::Module, false},
        NameCase{"newline", "OMA\n.MOD", OwnFileKind::Module, false},
        NameCase{"tab", "O\tMA.PCX", OwnFileKind::Picture, false},
        NameCase{"delete", "OMA\x7F.PCX", OwnFileKind::Picture, false},
        NameCase{"outside CP437", "€uro.MOD", OwnFileKind::Module, false},
        NameCase{"a folder", "sub/OMA.MOD", OwnFileKind::Module, false},
        NameCase{"a DOS folder", "sub\\OMA.MOD", OwnFileKind::Module, false},
        NameCase{"hidden", ".OMA.MOD", OwnFileKind::Module, false},
        NameCase{"other kind", "OMA.PCX", OwnFileKind::Module, false},
        NameCase{"no extension", "OMA", OwnFileKind::Picture, false}));

TEST(OwnFileBytesTest, PicturesAreTakenOnlyAsLoadPcxShowsThemWhole) {
  EXPECT_EQ(Check(OwnFileKind::Picture, "A.PCX", Picture(320, 200)), OwnFileVerdict::Usable);
  struct Case {
    const char* Name;
    Bytes File;
  };
  // Each refused file starts as a good picture and is spoiled in one place, so the verdict can be
  // put down to that place. Byte 3 of the header holds the bits per pixel.
  Bytes fourBits = Picture(320, 200);
  fourBits[3] = 4;
  Bytes twoPlanes = Picture(320, 200);
  // Byte 65 of the header is the number of colour planes.
  twoPlanes[65] = 2;
  Bytes noMarker = Picture(320, 200);
  // The colour table is the last 768 bytes, and the marker byte stands right before it.
  noMarker[noMarker.size() - 769] = 0;
  Bytes cutShort = Picture(320, 200);
  // Takes 100 bytes of encoded pixels from just after the 128-byte header. The colour table at the
  // end stays whole, so only the missing pixels can give the file away.
  cutShort.erase(cutShort.begin() + 128, cutShort.begin() + 228);
  Bytes notPcx = Picture(320, 200);
  // The first byte identifies the format.
  notPcx[0] = 'G';
  const Case refused[] = {{"64 x 40", Picture(64, 40)},    {"320 x 199", Picture(320, 199)},
                          {"321 wide", Picture(321, 200)}, {"4 bits", fourBits},
                          {"two planes", twoPlanes},       {"no colour table", noMarker},
                          {"data cut short", cutShort},    {"not PCX", notPcx},
                          {"header only", Bytes(128, 0)}};
  for (const Case& c : refused)
    EXPECT_EQ(Check(OwnFileKind::Picture, "A.PCX", c.File), OwnFileVerdict::NotPicture) << c.Name;
}

TEST(OwnFileBytesTest, ModulesAreTakenOnlyWhenLibxmpLoadsThem) {
  EXPECT_EQ(Check(OwnFileKind::Module, "A.MOD", Module()), OwnFileVerdict::Usable);
  Bytes noise(4000);
  // A fixed pattern instead of random bytes, so each run tests the same file. The cast keeps the
  // low byte of the product.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 37);
  EXPECT_EQ(Check(OwnFileKind::Module, "A.MOD", noise), OwnFileVerdict::NotModule);
  EXPECT_EQ(Check(OwnFileKind::Module, "A.MOD", Picture(320, 200)), OwnFileVerdict::NotModule);
}

TEST(OwnFileBytesTest, TheGameLimitsHoldToTheByte) {
  const Bytes whole = Picture(320, 200);
  // Padding between the data and the colour table: still a whole picture.
  Bytes picture(whole.begin(), whole.end() - 769);
  // Leaves room for the 769 bytes of marker and colour table, which must stay last because they
  // are found from the end. With them back the file is exactly as large as the limit.
  picture.resize(OwnFileLimit(OwnFileKind::Picture) - 769);
  picture.insert(picture.end(), whole.end() - 769, whole.end());
  EXPECT_EQ(Check(OwnFileKind::Picture, "A.PCX", picture), OwnFileVerdict::Usable);
  // A single byte more, placed after the header, is enough to be refused.
  picture.insert(picture.begin() + 128, 0);
  EXPECT_EQ(Check(OwnFileKind::Picture, "A.PCX", picture), OwnFileVerdict::TooLarge);

  Bytes module = Module();
  // The added zeros follow a complete module, so size alone is the reason for the verdict.
  module.resize(OwnFileLimit(OwnFileKind::Module) + 1);
  EXPECT_EQ(Check(OwnFileKind::Module, "A.MOD", module), OwnFileVerdict::TooLarge);
}

}  // namespace
