// The BIOS text console: 80 x 25 cells with scrolling, drawn in the window with the 8 x 16
// font, and every line also written to standard output in UTF-8.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/backend.h"

namespace sdl {
namespace {

constexpr uint8_t DefaultAttribute = 7;  // light grey on black, as the BIOS starts
constexpr int GlyphHeight = 16;
constexpr uint8_t ForegroundMask = 0x0F;
constexpr uint8_t BackgroundMask = 0x07;  // the top bit is blinking, not a colour

// The 16 colours of the text mode, as XRGB.
constexpr uint32_t TextColours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                      0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                      0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

struct Cell {
  uint8_t Character, Attribute;
};

Cell cells[TextRows][TextColumns];
Cell shownCells[TextRows][TextColumns];
int cursorRow = 0, cursorColumn = 0;
uint8_t attribute = DefaultAttribute;
uint8_t picture[TextPixelWidth * TextPixelHeight];

void FillRow(int row, uint8_t withAttribute) {
  for (Cell& cell : cells[row]) cell = {' ', withAttribute};
}

void Clear(uint8_t withAttribute) {
  for (int row = 0; row < TextRows; ++row) FillRow(row, withAttribute);
  cursorRow = cursorColumn = 0;
}

void NewLine() {
  cursorColumn = 0;
  if (++cursorRow < TextRows) return;
  std::memmove(cells[0], cells[1], sizeof cells - sizeof cells[0]);
  FillRow(TextRows - 1, attribute);
  cursorRow = TextRows - 1;
}

void Put(uint8_t character) {
  cells[cursorRow][cursorColumn++] = {character, attribute};
  if (cursorColumn == TextColumns) NewLine();
}

// The copy is the port's own and the window is the console: once standard output cannot
// be written (a closed pipe, say), the copy stops and the game goes on.
bool mirrorStopped = false;

void Mirror(const std::string& utf8) {
  std::size_t done = 0;
  while (!mirrorStopped && done < utf8.size()) {
    const ssize_t n = write(STDOUT_FILENO, utf8.data() + done, utf8.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) mirrorStopped = true;
    else done += static_cast<std::size_t>(n);
  }
}

void DrawCell(int row, int column) {
  const Cell cell = cells[row][column];
  const uint8_t* glyph = Font8x16Table() + cell.Character * GlyphHeight;
  const uint8_t fg = cell.Attribute & ForegroundMask;
  const uint8_t bg = (cell.Attribute >> 4) & BackgroundMask;
  uint8_t* out = picture + (row * GlyphHeight) * TextPixelWidth + column * 8;
  for (int line = 0; line < GlyphHeight; ++line, out += TextPixelWidth)
    for (int bit = 0; bit < 8; ++bit) out[bit] = (glyph[line] << bit) & 0x80 ? fg : bg;
}

}  // namespace

bool TextScreenUnchanged() { return std::memcmp(cells, shownCells, sizeof cells) == 0; }

void ShowTextScreen() {
  for (int row = 0; row < TextRows; ++row)
    for (int column = 0; column < TextColumns; ++column) DrawCell(row, column);
  std::memcpy(shownCells, cells, sizeof cells);
  uint32_t colours[256] = {};
  std::memcpy(colours, TextColours, sizeof TextColours);
  // Sharp, so that an error line left on the screen reads well.
  ShowPicture(picture, TextPixelWidth, TextPixelHeight, colours, Fit::WholeMultiples);
}

void ResetTextScreen() { Clear(DefaultAttribute); }

void PutLineOnScreen(std::string_view cp437Text, uint8_t withAttribute) {
  const uint8_t kept = attribute;
  attribute = withAttribute;
  if (cursorColumn != 0) NewLine();
  for (char c : cp437Text) Put(static_cast<uint8_t>(c));
  if (cursorColumn != 0) NewLine();
  attribute = kept;
}

}  // namespace sdl

void ClearTextScreen() {
  sdl::OpenWindow();
  sdl::Clear(sdl::attribute);
}

void SetTextAttribute(uint8_t colour) {
  sdl::OpenWindow();
  sdl::attribute = colour;
}

void WriteText(std::string_view cp437Text) {
  sdl::OpenWindow();
  for (char c : cp437Text) sdl::Put(static_cast<uint8_t>(c));
  sdl::Mirror(Printable(cp437::ToUtf8(cp437Text)));
}

void WriteTextLine(std::string_view cp437Text) {
  WriteText(cp437Text);
  sdl::NewLine();
  sdl::Mirror("\n");
}
