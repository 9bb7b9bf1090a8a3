// The one-line text field of the menu and the palette fade-in that opens the menu.
#include "game/text_field.h"

#include <cstring>
#include <vector>

#include "music/music.h"
#include "platform/platform.h"

namespace {

// The whole block is copied, so the field must start at least this far before the plane's end: at
// x 134 the lowest allowed y is 183.
constexpr std::size_t FieldBufferSize = 5120;  // 16 rows of the plane from the field on
constexpr uint8_t BackspaceCode = 8;
constexpr uint8_t EnterCode = 13;
constexpr uint8_t FirstCharacterCode = 32;
constexpr int FadeSteps = 63;
constexpr int DacEntries = 256;

DacColour SavedPalette[DacEntries];

// Putting the saved background back first wipes the previous text and cursor, since glyphs store
// only their set pixels. The position is set on each call because DrawText moves it down a row.
void DrawField(int16_t x, int16_t y, FontKind kind, const ShortText& text,
               const std::vector<uint8_t>& under) {
  std::memcpy(VisibleScreen + ScreenWidth * y + x, under.data(), FieldBufferSize);
  SetTextPos(x, y);
  DrawText(text, kind, VisibleScreen);
}

void RaiseTowards(uint8_t& value, uint8_t target) {
  if (value < target) ++value;
}

}  // namespace

// The background is saved before anything is drawn and is put back under each redraw. An initial
// text longer than maxLength is kept, but can then only be shortened.
ShortText EditText(int16_t x, int16_t y, FontKind kind, int maxLength, const ShortText& initial) {
  const uint8_t* field = VisibleScreen + ScreenWidth * y + x;
  const std::vector<uint8_t> under(field, field + FieldBufferSize);
  ShortText text = initial;
  uint8_t code = 0;
  // The field is redrawn once per retrace even with no key waiting, so MusicCheck keeps being
  // called while the player thinks.
  do {
    DrawField(x, y, kind, text + ShortText("_"), under);
    WaitRetrace();
    MusicCheck();
    if (KeyWaiting()) {
      code = ReadKeyByte();
      if (code == BackspaceCode)
        text.PopBack();
      else if (code >= FirstCharacterCode && text.Length() < maxLength)
        text.Push(code);
    }
  } while (code != EnterCode);
  // A last draw without the underscore leaves the finished text on the screen.
  DrawField(x, y, kind, text, under);
  return text;
}

// Must run before BlackOutPalette, or the saved targets would be black and the fade-in would show
// nothing.
void SavePalette() {
  for (int i = 0; i < DacEntries; ++i) {
    DacColour& c = SavedPalette[i];
    GetDacEntry(static_cast<uint8_t>(i), c.Red, c.Green, c.Blue);
  }
}

void BlackOutPalette() {
  for (int i = 0; i < DacEntries; ++i) SetDacEntry(static_cast<uint8_t>(i), 0, 0, 0);
}

// Each step lifts a component by one until it meets its saved level: from black, a level of 20 is
// reached after 20 steps and then held, while 63 takes them all.
void FadeInPalette(int16_t stepDelayMs) {
  for (int step = 0; step < FadeSteps; ++step) {
    DelayMs(stepDelayMs);
    WaitRetrace();
    for (int i = 0; i < DacEntries; ++i) {
      uint8_t red, green, blue;
      GetDacEntry(static_cast<uint8_t>(i), red, green, blue);
      RaiseTowards(red, SavedPalette[i].Red);
      RaiseTowards(green, SavedPalette[i].Green);
      RaiseTowards(blue, SavedPalette[i].Blue);
      SetDacEntry(static_cast<uint8_t>(i), red, green, blue);
    }
  }
}
