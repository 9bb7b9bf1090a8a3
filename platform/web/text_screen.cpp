// The BIOS text console on the canvas, with the 8 x 16 font.
#include <emscripten.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/text_console.h"
#include "platform/web/backend.h"

namespace web {
namespace {

TextConsole console;
uint8_t picture[TextConsole::PixelWidth * TextConsole::PixelHeight];

}  // namespace

bool TextScreenUnchanged() { return console.Unchanged(); }

void ShowTextScreen() {
  console.Render(picture);
  uint32_t colours[256] = {};
  std::memcpy(colours, TextConsole::Colours, sizeof TextConsole::Colours);
  ShowPicture(picture, TextConsole::PixelWidth, TextConsole::PixelHeight, colours);
}

void ResetTextScreen() { console.Reset(); }

}  // namespace web

// For the page's tests: the fonts the screens are drawn with.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* kr_font_8x16() { return Font8x16Table(); }
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* kr_font_8x8() { return Font8x8Table(); }

void ClearTextScreen() { web::console.Clear(); }

void SetTextAttribute(uint8_t colour) { web::console.SetAttribute(colour); }

void WriteText(std::string_view cp437Text) {
  for (char c : cp437Text) web::console.Put(static_cast<uint8_t>(c));
}

void WriteTextLine(std::string_view cp437Text) {
  WriteText(cp437Text);
  web::console.NewLine();
}
