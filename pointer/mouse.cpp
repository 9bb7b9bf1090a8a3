/*
 * Wraps the mouse driver calls in signed or boolean forms and prepares the mouse at program start.
 * StartMouse runs three steps in order: find and reset the driver, apply its settings, then load
 * the pointer bitmap that pointer drawing reads. Each step prints its name first and finishes the
 * same line with its result, and a failed check leaves through an error exit.
 */
#include "pointer/mouse.h"

#include <vector>

#include "match/match_state.h"
#include "platform/platform.h"

uint8_t PointerBitmap[10][16];

namespace {

constexpr int PointerColumns = 10;
constexpr int PointerRows = 16;
constexpr std::size_t PointerFileSize = PointerColumns * PointerRows;
constexpr auto PointerFileName = Cp437("mouse.crs");
constexpr uint16_t LeftButton = 1;
constexpr uint16_t RightButton = 2;
// A failed start-up check says so to a script, too.
constexpr int CheckFailedExit = 1;

void NotFound() {
  WriteTextLine(Cp437("Ei löytynyt").View());
  EndProgram(CheckFailedExit);
}

void FindDriver() {
  WriteText(Cp437("Etsitään hiiriajuria...").View());
  // Just the low byte of the reset result decides: 0xFF00 counts as no driver, 0xFFFF as found.
  if ((SoftwareResetMouse() & 0xFF) == 0) NotFound();
  if (!ResetMouse()) NotFound();
  WriteTextLine(Cp437("Löytyi").View());
}

void SetUpDriver() {
  WriteText(Cp437("Asetetaan hiiren asetukset...").View());
  SetMouseSensitivity(30, 30);
  SetMouseRatio(60, 20);
  SetMousePosition(160, 100);
  MatchState.PointerVisible = true;
  WriteTextLine(Cp437("Tehty").View());
}

// The bitmap is stored column by column; bytes after the 160th are not read.
void ReadPointerBitmap() {
  WriteText(Cp437("Luetaan mouse.crs...").View());
  const ShortText name(PointerFileName);
  if (!FileCanBeOpened(name)) NotFound();
  std::vector<uint8_t> bytes;
  // A short file is not a read error here; TakePointerBitmap checks the length afterwards.
  if (!ReadFileStart(name, bytes, PointerFileSize)) FileErrorExit(name);
  TakePointerBitmap(bytes);
  WriteTextLine(Cp437("Tehty").View());
}

}  // namespace

// Asks the driver anew, so two calls in a row can return different positions.
uint16_t GetMouseX() { return MouseDriverStatus().X; }

uint16_t GetMouseY() { return MouseDriverStatus().Y; }

bool LeftButtonDown() { return (MouseDriverStatus().Buttons & LeftButton) != 0; }

bool RightButtonDown() { return (MouseDriverStatus().Buttons & RightButton) != 0; }

void SetMousePosition(int16_t x, int16_t y) {
  MouseDriverSetPosition(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
}

void SetMouseRatio(int16_t horizontal, int16_t vertical) {
  MouseDriverSetRatio(static_cast<uint16_t>(horizontal), static_cast<uint16_t>(vertical));
}

void SetMouseSensitivity(int16_t first, int16_t second) {
  MouseDriverSetSensitivity(static_cast<uint16_t>(first), static_cast<uint16_t>(second));
}

uint16_t SoftwareResetMouse() { return MouseDriverSoftwareReset(); }

bool ResetMouse() { return MouseDriverReset() != 0; }

void StartMouse() {
  FindDriver();
  SetUpDriver();
  ReadPointerBitmap();
}

void TakePointerBitmap(const std::vector<uint8_t>& fileBytes) {
  if (fileBytes.size() < PointerFileSize) FileTooShortExit(ShortText(PointerFileName));
  // Column i starts at byte 16 * i: column 2, row 3 comes from byte 35, and the last pixel from
  // byte 159, hence the length check first.
  for (int i = 0; i < PointerColumns; ++i)
    for (int j = 0; j < PointerRows; ++j) PointerBitmap[i][j] = fileBytes[i * PointerRows + j];
}
