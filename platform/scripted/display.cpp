// The VGA adapter: mode, plane, 6-bit colour table, and which frames would be presented.
#include "platform/scripted/machine.h"
#include "platform/scripted/scripted.h"
#include "platform/vga_adapter.h"

namespace scripted {
namespace {

VgaAdapter shown;
VgaAdapter lastPresented;
uint64_t presents = 0;

}  // namespace

void PresentIfChanged() {
  if (shown.SameAs(lastPresented)) return;
  lastPresented = shown;
  ++presents;
}

void ResetDisplay() {
  shown = VgaAdapter{};
  lastPresented = VgaAdapter{};
  presents = 0;
}

uint8_t DisplayMode() { return shown.Mode(); }
uint64_t Presents() { return presents; }

}  // namespace scripted

void SetVideoMode(uint8_t mode) { scripted::shown.SetMode(mode); }
uint8_t* VisiblePlane() { return scripted::shown.Plane(); }
void SetDacColour(uint8_t index, DacColour colour) { scripted::shown.SetColour(index, colour); }
DacColour GetDacColour(uint8_t index) { return scripted::shown.Colour(index); }
void LoadDacBlock(const uint8_t* rgb768) { scripted::shown.LoadColours(rgb768); }
