// The BIOS text console: 80 x 25 cells with scrolling, drawn in the window with the 8 x 16
// font, and every line also written to standard output in UTF-8.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/sdl/backend.h"
#include "platform/text_console.h"

namespace sdl {
namespace {

TextConsole console;
uint8_t picture[TextPixelWidth * TextPixelHeight];

// The copy is the port's own and the window is the console: once standard output cannot
// be written (a closed pipe, say), the copy stops and the game goes on.
bool mirrorStopped = false;

void Mirror(const std::string& utf8) {
  std::size_t done = 0;
  while (!mirrorStopped && done < utf8.size()) {
    const ssize_t n = write(STDOUT_FILENO, utf8.data() + done, utf8.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      mirrorStopped = true;
    else
      done += static_cast<std::size_t>(n);
  }
}

}  // namespace

bool TextScreenUnchanged() { return console.Unchanged(); }

void ShowTextScreen() {
  console.Render(picture);
  uint32_t colours[256] = {};
  std::memcpy(colours, TextConsole::Colours, sizeof TextConsole::Colours);
  // Sharp, so that an error line left on the screen reads well.
  ShowPicture(picture, TextPixelWidth, TextPixelHeight, colours, Fit::WholeMultiples);
}

void ResetTextScreen() { console.Reset(); }

void PutLineOnScreen(std::string_view cp437Text, uint8_t withAttribute) {
  const uint8_t kept = console.Attribute();
  console.SetAttribute(withAttribute);
  if (console.CursorColumn() != 0) console.NewLine();
  for (char c : cp437Text) console.Put(static_cast<uint8_t>(c));
  if (console.CursorColumn() != 0) console.NewLine();
  console.SetAttribute(kept);
}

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
  sdl::Mirror(Printable(cp437::ToUtf8(cp437Text)));
}

void WriteTextLine(std::string_view cp437Text) {
  WriteText(cp437Text);
  sdl::console.NewLine();
  sdl::Mirror("\n");
}
