// The BIOS text console as the adapter keeps it: 80 x 25 cells of a character and its
// colour, a cursor, scrolling; rendered with the 8 x 16 font. Shared by the backends that
// draw the text screen themselves.
#pragma once

#include <cstdint>

class TextConsole {
 public:
  static constexpr int Columns = 80;
  static constexpr int Rows = 25;
  static constexpr int GlyphHeight = 16;
  static constexpr int PixelWidth = Columns * 8;
  static constexpr int PixelHeight = Rows * GlyphHeight;
  static constexpr uint8_t DefaultAttribute = 7;  // light grey on black, as the BIOS starts
  // The 16 colours of the text mode, as XRGB.
  static const uint32_t Colours[16];

  TextConsole() { Reset(); }
  // The mode switch: cleared in the default colour; the colour set stays.
  void Reset() { Clear(DefaultAttribute); }
  void Clear() { Clear(attribute_); }  // in the current colour
  void SetAttribute(uint8_t colour) { attribute_ = colour; }
  uint8_t Attribute() const { return attribute_; }
  int CursorColumn() const { return cursorColumn_; }
  void Put(uint8_t character);
  void NewLine();
  uint8_t CharacterAt(int row, int column) const { return cells_[row][column].Character; }
  // Whether the cells are the ones rendered last.
  bool Unchanged() const;
  // Draws every cell into a PixelWidth x PixelHeight picture of colour indices 0..15.
  void Render(uint8_t* picture);

 private:
  struct Cell {
    uint8_t Character, Attribute;
  };
  void FillRow(int row, uint8_t withAttribute);
  void Clear(uint8_t withAttribute);

  Cell cells_[Rows][Columns];
  Cell rendered_[Rows][Columns];
  int cursorRow_ = 0, cursorColumn_ = 0;
  uint8_t attribute_ = DefaultAttribute;
};
