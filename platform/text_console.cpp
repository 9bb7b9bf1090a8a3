#include "platform/text_console.h"

#include <cstring>

#include "platform/platform.h"

namespace {
constexpr uint8_t ForegroundMask = 0x0F;
constexpr uint8_t BackgroundMask = 0x07;  // the top bit is blinking, not a colour
}  // namespace

const uint32_t TextConsole::Colours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

void TextConsole::FillRow(int row, uint8_t withAttribute) {
  for (Cell& cell : cells_[row]) cell = {' ', withAttribute};
}

void TextConsole::Clear(uint8_t withAttribute) {
  for (int row = 0; row < Rows; ++row) FillRow(row, withAttribute);
  cursorRow_ = cursorColumn_ = 0;
}

void TextConsole::NewLine() {
  cursorColumn_ = 0;
  if (++cursorRow_ < Rows) return;
  std::memmove(cells_[0], cells_[1], sizeof cells_ - sizeof cells_[0]);
  FillRow(Rows - 1, attribute_);
  cursorRow_ = Rows - 1;
}

void TextConsole::Put(uint8_t character) {
  cells_[cursorRow_][cursorColumn_++] = {character, attribute_};
  if (cursorColumn_ == Columns) NewLine();
}

bool TextConsole::Unchanged() const { return std::memcmp(cells_, rendered_, sizeof cells_) == 0; }

void TextConsole::Render(uint8_t* picture) {
  for (int row = 0; row < Rows; ++row)
    for (int column = 0; column < Columns; ++column) {
      const Cell cell = cells_[row][column];
      const uint8_t* glyph = Font8x16Table() + cell.Character * GlyphHeight;
      const uint8_t fg = cell.Attribute & ForegroundMask;
      const uint8_t bg = (cell.Attribute >> 4) & BackgroundMask;
      uint8_t* out = picture + (row * GlyphHeight) * PixelWidth + column * 8;
      for (int line = 0; line < GlyphHeight; ++line, out += PixelWidth)
        for (int bit = 0; bit < 8; ++bit) out[bit] = (glyph[line] << bit) & 0x80 ? fg : bg;
    }
  std::memcpy(rendered_, cells_, sizeof cells_);
}
