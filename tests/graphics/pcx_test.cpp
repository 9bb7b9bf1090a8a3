/*
 * Writes small PCX files to a temporary directory, loads them into a guarded plane and checks the
 * pixels, the adapter's colours and the exit code. A test fills in a PcxPicture, Load turns it
 * into a file and reads it back through LoadPcx or LoadPcxOverlay, and ExpectPlaneStartsWith
 * compares the result. The plane starts out filled with a marker value, so bytes the loader
 * skipped can be told from bytes it wrote. The loader is given a bare file name, so the working
 * directory must be the test's own while it runs.
 */
#include "graphics/pcx.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/scripted/scripted.h"
#include "tests/graphics/guarded_plane.h"
#include "tests/graphics/pcx_file.h"

namespace {

// A decoded pixel of this value would look unwritten, so the expected pictures checked against it
// avoid it.
constexpr uint8_t Untouched = 0xEE;
constexpr char FileName[] = "kuva.pcx";

using Bytes = std::vector<uint8_t>;

class PcxTest : public ::testing::Test {
 protected:
  std::filesystem::path dir_, previous_;

  // A directory of its own, since the tests of this suite run side by side.
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/kr-pcx-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    scripted::Reset();
    InitGraphics();
  }
  void TearDown() override {
    // Leaves the directory before deleting it, so that the process is not left in one that no
    // longer exists.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }

  // Does not reset the plane: a second load draws over the first, so tests that load repeatedly
  // assign a fresh plane in between.
  void Load(const PcxPicture& picture, bool overlay = false) {
    WriteBytes(FileName, PcxBytes(picture));
    (overlay ? LoadPcxOverlay : LoadPcx)(ShortText(FileName), plane.Plane());
    EXPECT_TRUE(plane.GuardsIntact());
  }

  // The first bytes of the plane, then everything after them untouched.
  void ExpectPlaneStartsWith(const Bytes& expected) {
    // An empty expected list is allowed; the loop below then demands that the whole plane is
    // untouched.
    EXPECT_EQ(Bytes(plane.Plane(), plane.Plane() + expected.size()), expected);
    for (int i = static_cast<int>(expected.size()); i < PlaneSize; ++i)
      if (plane.Plane()[i] != Untouched) {
        // Reports the first stray byte only, not up to 64000 of them.
        ADD_FAILURE() << "offset " << i << " written";
        return;
      }
  }

  GuardedPlane plane{Untouched};
};

// Parentheses pick the count-and-value constructor; braces would mean a list of two bytes.
Bytes Repeat(int n, uint8_t value) { return Bytes(n, value); }

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(PcxTest, AFullPictureFillsThePlaneExactly) {
  // Columns 0 to 99 hold the row number, 100 to 139 hold 200, and the rest change at every pixel.
  // From row 192 on, even the long runs have values that could not be stored as literals.
  Bytes picture(PlaneSize);
  for (int i = 0; i < PlaneSize; ++i)  // long runs, short runs and bytes of 192 and above
    picture[i] = static_cast<uint8_t>((i % 320) < 100 ? i / 320 : (i % 320) < 140 ? 200 : i * 31);
  PcxPicture pcx;
  pcx.Ymax = 199;
  pcx.Encoded = EncodePcxRows(picture.data(), 320, 200);
  Load(pcx);
  EXPECT_EQ(Bytes(plane.Plane(), plane.Plane() + PlaneSize), picture);
}

TEST_F(PcxTest, RunAndLiteralBytesDecodeAsTheFormatSays) {
  struct Case {
    const char* What;
    uint16_t Ymin, Ymax, BytesPerLine;
    Bytes Encoded, Expected;
  };
  // A byte of 192 or more is a run: its low six bits are the count and the next byte is the value,
  // so 198 means six. Rows run from Ymin to Ymax inclusive, and each goes on until it has at least
  // BytesPerLine pixels. In the case of the run past the row end, the first row wants 4 and gets
  // 6; the second starts at offset 6 and takes its own 4, ten bytes in all.
  const Case cases[] = {
      {"193 is a run of one", 0, 0, 1, {193, 7}, {7}},
      {"192 is a run of none and eats its value", 0, 0, 1, {192, 9, 5}, {5}},
      {"191 is a literal", 0, 0, 1, {191}, {191}},
      {"200 travels as a run of one", 0, 0, 1, {193, 200}, {200}},
      {"255 is a run of 63", 0, 0, 64, {255, 3, 4}, Repeat(63, 3) + Bytes{4}},
      {"a run past the row end is kept whole",
       0,
       1,
       4,
       {198, 1, 2, 3, 4, 5},
       Repeat(6, 1) + Bytes{2, 3, 4, 5}},
      {"rows go to the plane's start whatever Ymin", 10, 11, 2, {1, 2, 3, 4}, {1, 2, 3, 4}},
      {"a row of BytesPerLine 10 is not padded to 320", 0, 1, 10, Repeat(20, 9), Repeat(20, 9)},
      {"Ymax above Ymin decodes nothing", 5, 4, 320, {1, 2, 3}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    PcxPicture pcx;
    pcx.Ymin = c.Ymin;
    pcx.Ymax = c.Ymax;
    pcx.BytesPerLine = c.BytesPerLine;
    pcx.Encoded = c.Encoded;
    // Takes over new storage, so a pointer got from Plane() earlier must not be used after this.
    plane = GuardedPlane(Untouched);
    Load(pcx);
    ExpectPlaneStartsWith(c.Expected);
  }
}

// Colour zero is skipped but still moves the position on, both as a literal and as a run: 1 + 1 +
// 3 + 1 + 2 makes 8 pixels. The last run crosses the row end at 7 and is kept whole. The plain
// load of the same file writes the zeros.
TEST_F(PcxTest, OverlayLeavesTheDestinationWhereThePictureHasColourZero) {
  PcxPicture pcx;
  pcx.BytesPerLine = 7;
  pcx.Encoded = {5, 0, 0xC3, 0, 6, 0xC2, 7};
  Load(pcx, true);
  ExpectPlaneStartsWith({5, Untouched, Untouched, Untouched, Untouched, 6, 7, 7});
  plane = GuardedPlane(Untouched);
  Load(pcx, false);
  ExpectPlaneStartsWith({5, 0, 0, 0, 0, 6, 7, 7});
}

Bytes TestColourTable() {
  Bytes table(768);
  for (int i = 0; i < 768; ++i) table[i] = static_cast<uint8_t>(i * 37 + 11);
  // Entry 9 gets fixed values, which a shift right by two turns into 63, 32 and 0.
  table[9 * 3] = 255;
  table[9 * 3 + 1] = 128;
  table[9 * 3 + 2] = 3;
  return table;
}

void ExpectAdapterHolds(const Bytes& table) {
  for (int i = 0; i < 256; ++i) {
    const DacColour c = GetDacColour(i);
    EXPECT_EQ((Bytes{c.Red, c.Green, c.Blue}),
              (Bytes{uint8_t(table[3 * i] >> 2), uint8_t(table[3 * i + 1] >> 2),
                     uint8_t(table[3 * i + 2] >> 2)}))
        << "entry " << i;
  }
}

TEST_F(PcxTest, TheColourTableReachesTheAdapterInSixBitLevels) {
  PcxPicture pcx;
  pcx.Encoded = {1};
  pcx.ColourTable = TestColourTable();
  Load(pcx);
  ExpectAdapterHolds(pcx.ColourTable);
  const DacColour entry = GetDacColour(9);
  EXPECT_EQ((Bytes{entry.Red, entry.Green, entry.Blue}), (Bytes{63, 32, 0}));
}

TEST_F(PcxTest, AnAllZeroOverlayChangesNoPixelButStillLoadsItsColours) {
  // A varied background, so that a pixel written anywhere by mistake is likely to differ from the
  // copy taken next.
  for (int i = 0; i < PlaneSize; ++i) plane.Plane()[i] = static_cast<uint8_t>(i);
  const Bytes before(plane.Plane(), plane.Plane() + PlaneSize);
  const Bytes zero(PlaneSize, 0);
  PcxPicture pcx;
  pcx.Ymax = 199;
  pcx.Encoded = EncodePcxRows(zero.data(), 320, 200);
  pcx.ColourTable = TestColourTable();
  Load(pcx, true);
  EXPECT_EQ(Bytes(plane.Plane(), plane.Plane() + PlaneSize), before);
  ExpectAdapterHolds(pcx.ColourTable);
}

TEST_F(PcxTest, AFileWithoutThePaletteMarkerKeepsTheCurrentColours) {
  // Known colours first; if the file's table were loaded, entry 9 would become 63, 32, 0.
  for (int i = 0; i < 256; ++i) SetDacColour(i, DacColour{1, 2, 3});
  PcxPicture pcx;
  pcx.BytesPerLine = 2;
  pcx.Encoded = {4, 5};
  pcx.Marker = 10;
  pcx.ColourTable = TestColourTable();
  Load(pcx);
  for (int i = 0; i < 256; ++i) {
    const DacColour c = GetDacColour(i);
    EXPECT_EQ((Bytes{c.Red, c.Green, c.Blue}), (Bytes{1, 2, 3})) << "entry " << i;
  }
  ExpectPlaneStartsWith({4, 5});
}

// The exit code the load ended the program with, or -1 when it returned.
int ExitCodeOf(void (*load)(const ShortText&, Surface), Surface destination) {
  // Only the scripted platform's program end is caught; any other exception goes on to fail the
  // test.
  try {
    load(ShortText(FileName), destination);
  } catch (const scripted::ProgramEnded& end) {
    return end.ExitCode;
  }
  return -1;
}

TEST_F(PcxTest, AMissingOrTooShortFileIsAnErrorExit) {
  const Bytes smallest = PcxBytes(PcxPicture());  // 897 bytes: header, marker and table
  // One byte short of the smallest file, a header alone, and an empty file.
  const std::vector<Bytes> files = {Bytes(smallest.begin(), smallest.end() - 1), Bytes(128, 0), {}};
  for (const Bytes& file : files) {
    WriteBytes(FileName, file);
    EXPECT_EQ(ExitCodeOf(LoadPcx, plane.Plane()), 2) << file.size() << " bytes";
    EXPECT_EQ(ExitCodeOf(LoadPcxOverlay, plane.Plane()), 2) << file.size() << " bytes";
  }
  std::remove(FileName);
  EXPECT_EQ(ExitCodeOf(LoadPcx, plane.Plane()), 2) << "missing file";
  // None of the failed loads may have written a pixel before giving up.
  ExpectPlaneStartsWith({});
  WriteBytes(FileName, smallest);
  EXPECT_EQ(ExitCodeOf(LoadPcx, plane.Plane()), -1) << "897 bytes hold a picture of no pixels";
}

TEST_F(PcxTest, AMalformedFileStopsAtTheEndOfTheDataOrOfThePlane) {
  struct Case {
    const char* What;
    uint16_t Ymax, BytesPerLine;
    Bytes Encoded, Expected;
  };
  // 2100 runs of 63 make 132300 pixels, about twice the plane. The plane is full 55 pixels into
  // run 1016, so the cut falls inside a run.
  Bytes flood;
  for (int i = 0; i < 2100; ++i) flood = flood + Bytes{0xFF, 1};
  // The marker and colour table follow the encoded data in the file, so the untouched rest of the
  // plane also shows that they were not decoded as pixels.
  const Case cases[] = {
      {"more pixels than the plane holds", 999, 320, flood, Repeat(PlaneSize, 1)},
      {"a run byte without its value", 0, 10, {4, 0xC5}, {4}},
      {"data ending before the rows", 199, 320, {1, 2}, {1, 2}},
      {"empty data", 199, 320, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    PcxPicture pcx;
    pcx.Ymax = c.Ymax;
    pcx.BytesPerLine = c.BytesPerLine;
    pcx.Encoded = c.Encoded;
    plane = GuardedPlane(Untouched);
    Load(pcx);
    ExpectPlaneStartsWith(c.Expected);
  }
}

}  // namespace
