/*
 * Draws text as 8-pixel-wide glyphs from two bitmap fonts, at a position and in row colours shared
 * by all callers. InitText must run before any drawing, since it fetches the glyph tables. The
 * colour setters fill one table indexed by glyph row, so a colour or gradient stays in force until
 * the next setter call.
 */
#include "graphics/text.h"

TextPosition TextPos = {0, 0};
uint8_t RowColours[16] = {15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15};

namespace {

constexpr int GlyphWidth = 8;
constexpr int GradientEntries = 16;

const uint8_t* Font8x8Glyphs = nullptr;
const uint8_t* Font8x16Glyphs = nullptr;

int GlyphHeight(FontKind kind) { return kind == Font8x16 ? 16 : 8; }

// The 8 x 8 font uses every other entry, so both fonts shade over the same range.
int ColourStride(FontKind kind) { return kind == Font8x16 ? 1 : 2; }

// The top bit of each glyph byte is the leftmost pixel; clear bits leave the surface showing
// through.
void DrawGlyph(uint8_t ch, int x, int y, FontKind kind, Surface surface) {
  const int height = GlyphHeight(kind);
  const uint8_t* glyph = (kind == Font8x16 ? Font8x16Glyphs : Font8x8Glyphs) + ch * height;
  for (int i = 0; i < GlyphWidth; ++i)
    for (int j = 0; j < height; ++j)
      if (glyph[j] & (0x80 >> i))
        PutPixel(static_cast<int16_t>(x + i), static_cast<int16_t>(y + j),
                 RowColours[ColourStride(kind) * j], surface);
}

// first + i/16 of the way to last, halves to the even integer; exact in sixteenths.
uint8_t GradientEntry(int first, int last, int i) {
  // From 0 to 8, entry 1 is 8/16 and rounds to 0, while entry 3 is 24/16 and rounds to 2.
  const int sixteenths = GradientEntries * first + i * (last - first);
  const int whole = sixteenths / GradientEntries;
  const int rest = sixteenths % GradientEntries;
  const int half = GradientEntries / 2;
  const bool up = rest > half || (rest == half && whole % 2 == 1);
  return static_cast<uint8_t>(whole + (up ? 1 : 0));
}

}  // namespace

void InitText() {
  Font8x16Glyphs = Font8x16Table();
  Font8x8Glyphs = Font8x8Table();
  TextPos = {0, 0};
}

void SetTextPos(int16_t x, int16_t y) { TextPos = {x, y}; }

void SetTextColour(uint8_t colour) {
  for (uint8_t& entry : RowColours) entry = colour;
}

// The last entry is 15/16 of the way, so the end colour itself may not appear.
void SetTextGradient(uint8_t first, uint8_t last) {
  for (int i = 0; i < GradientEntries; ++i) RowColours[i] = GradientEntry(first, last, i);
}

// Characters count from 1 in the text. X stays put and Y moves down one glyph height, so repeated
// calls stack lines; an empty text moves nothing.
void DrawText(const ShortText& text, FontKind kind, Surface surface) {
  if (text.Empty()) return;
  for (int n = 0; n < text.Length(); ++n)
    DrawGlyph(text.At(n + 1), TextPos.X + GlyphWidth * n, TextPos.Y, kind, surface);
  TextPos.Y = static_cast<int16_t>(TextPos.Y + GlyphHeight(kind));
}
