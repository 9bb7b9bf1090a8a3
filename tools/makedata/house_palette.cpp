#include "tools/makedata/house_palette.h"

namespace makedata {

namespace {

void FillRamp(Palette& table, int first, int count, DacColour from, DacColour to) {
  for (int i = 0; i < count; ++i) {
    auto mix = [&](uint8_t a, uint8_t b) {
      const int span = count > 1 ? count - 1 : 1;
      return static_cast<uint8_t>((a * (span - i) + b * i + span / 2) / span);
    };
    table[first + i] = {mix(from.Red, to.Red), mix(from.Green, to.Green), mix(from.Blue, to.Blue)};
  }
}

Palette BuildHousePalette() {
  Palette t{};
  FillRamp(t, PanelDarks.First, PanelDarks.Count, {2, 2, 4}, {10, 10, 15});
  t[MenuTextColour] = {63, 59, 40};
  FillRamp(t, TitleGold.First, TitleGold.Count, {63, 63, 46}, {30, 12, 0});
  FillRamp(t, StoneGrey.First, StoneGrey.Count, {8, 8, 9}, {50, 49, 46});
  // Mid-dark: readable as a grid colour's name on black, and under the players' digits.
  t[PanelColour] = {22, 22, 25};
  FillRamp(t, BevelGrey.First, BevelGrey.Count, {22, 22, 27}, {50, 50, 57});
  t[White] = {63, 63, 63};
  FillRamp(t, DeepRed.First, DeepRed.Count, {12, 2, 2}, {50, 8, 6});
  t[GridRed] = {60, 12, 8};
  FillRamp(t, 40, 8, {62, 24, 18}, {63, 52, 46});
  FillRamp(t, WaterBlue.First, WaterBlue.Count, {1, 6, 14}, {34, 56, 60});
  FillRamp(t, Amber.First, Amber.Count, {30, 15, 0}, {58, 32, 0});
  // The cursor frame: orange corners to a near-white middle, bright on every background.
  FillRamp(t, CursorFirst, 7, {63, 34, 0}, {63, 63, 50});
  FillRamp(t, 77, 3, {63, 63, 56}, {63, 63, 63});
  FillRamp(t, WoodBrown.First, WoodBrown.Count, {10, 5, 2}, {56, 40, 24});
  // Player 2: noughts in 98, a pale green to a fuller one. Shaded text runs down the ramp
  // on the panel grey, so even its far end stays light.
  FillRamp(t, GreenFirst, 16, {40, 63, 36}, {18, 50, 16});
  FillRamp(t, Moss.First, Moss.Count, {6, 7, 5}, {36, 38, 28});
  FillRamp(t, Dusk.First, Dusk.Count, {4, 2, 10}, {42, 30, 52});
  // Player 1: crosses in 144, a pale blue deepening a little, light enough for shaded text
  // on the panel grey; 146 and 150 are the two far star colours, 150 the farther.
  FillRamp(t, BlueFirst, 16, {30, 52, 63}, {20, 44, 63});
  FillRamp(t, Slate.First, Slate.Count, {3, 4, 7}, {40, 44, 54});
  FillRamp(t, Sand.First, Sand.Count, {12, 9, 6}, {54, 48, 38});
  FillRamp(t, NightSky.First, NightSky.Count, {0, 0, 4}, {16, 20, 40});
  FillRamp(t, 208, 8, {20, 8, 4}, {58, 36, 20});
  t[GridBrown] = {44, 22, 6};
  FillRamp(t, Bronze.First, Bronze.Count, {63, 56, 36}, {18, 12, 4});
  FillRamp(t, RedWood.First, RedWood.Count, {12, 4, 2}, {56, 30, 18});
  FillRamp(t, 240, 6, {20, 20, 20}, {45, 45, 45});
  // The near stars, brighter than the blue ramp's far ones.
  t[246] = {63, 63, 63};
  t[247] = {54, 56, 62};
  FillRamp(t, 248, 8, {48, 48, 48}, {63, 63, 63});
  return t;
}

}  // namespace

const Palette& HousePalette() {
  static const Palette table = BuildHousePalette();
  return table;
}

}  // namespace makedata
