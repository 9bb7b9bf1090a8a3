// The BIOS text console: 80 x 25 cells with scrolling, drawn in the window with the 8 x 16
// font, and every line also written to standard output in UTF-8.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/backend.h"
#include "platform/text_console.h"

namespace sdl {
namespace {

TextConsole console;
uint8_t picture[TextPixelWidth * TextPixelHeight];

void Mirror(const std::string& utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

bool TextScreenUnchanged() { return console.Unchanged(); }

void ShowTextScreen() {
  console.Render(picture);
  uint32_t colours[256] = {};
  std::memcpy(colours, TextConsole::Colours, sizeof TextConsole::Colours);
  ShowPicture(picture, TextPixelWidth, TextPixelHeight, colours);
}

void ResetTextScreen() { console.Reset(); }

}  // namespace sdl

void ClearTextScreen() {
  sdl::OpenWindow();
  sdl::console.Clear();
}

void SetTextAttribute(uint8_t colour) {
  sdl::OpenWindow();
  sdl::console.SetAttribute(colour);
}

void WriteText(std::string_view cp437Text) {
  sdl::OpenWindow();
  for (char c : cp437Text) sdl::console.Put(static_cast<uint8_t>(c));
  sdl::Mirror(cp437::ToUtf8(cp437Text));
}

void WriteTextLine(std::string_view cp437Text) {
  WriteText(cp437Text);
  sdl::console.NewLine();
  sdl::Mirror("\n");
}
