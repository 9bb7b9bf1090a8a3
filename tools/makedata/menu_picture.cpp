/*
 * Paints the menu screen into a fresh picture, back to front. The sky covers every pixel, then the
 * title, labels, emblems, panel and preview box go over it, so a later step wins wherever two
 * overlap. Positions of the fields and boxes come from the game's own layout, and the noise is
 * seeded, so the result is the same on every run.
 */
#include "tools/makedata/menu_picture.h"

#include <cmath>

#include "platform/short_text.h"
#include "tools/makedata/emblems.h"
#include "tools/makedata/play_layout.h"

namespace makedata {

namespace {

constexpr uint32_t Seed = 2024;
constexpr int LabelRight = 126;  // the labels end a little left of the name fields
constexpr uint8_t Shadow = 1;

// A repeatable pseudo-random value in 0..1 for a pixel, taken from the low 16 bits of the mixed
// hash.
double Hash01(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 2246822519u ^ static_cast<uint32_t>(y) * 3266489917u;
  h ^= h >> 15;
  h *= 668265263u;
  return ((h ^ (h >> 13)) & 0xFFFF) / 65535.0;
}

// Evening sky: dark at the top, a lighter dusk towards the middle, thin clouds, stars.
void DrawSky(Picture& picture) {
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      const double t = y / double(ScreenHeight - 1);
      // Dividing x by 70 but y by 14 stretches the noise sideways into flat streaks; subtracting
      // 0.5 lets it darken as well as lighten.
      const double cloud = FractalNoise(x / 70.0, y / 14.0, 4, Seed) - 0.5;
      // Without clouds the level climbs from 0.04 in the top row to 0.46 in the bottom one. The
      // factor t fades the clouds out towards the top.
      const double level = 0.04 + 0.42 * std::pow(t, 1.4) + cloud * 0.14 * t;
      picture.At(x, y) = DitherOnRamp(Dusk, level, x, y);
      const double star = Hash01(x, y);
      // About one pixel in 400 above row 120 becomes a star, and roughly a quarter of those are
      // white.
      if (y < 120 && star > 0.9975) picture.At(x, y) = star > 0.9993 ? White : Slate.At(6);
    }
}

void DrawNameLabel(Picture& picture, int player, std::string_view label, uint8_t colour) {
  const Rect field = MenuNameFields[player];
  DrawSmallTextShadowed(picture, LabelRight - SmallTextWidth(label), field.Top + 1, label, colour,
                        Shadow);
  FillRect(picture, field, PanelColour);
  // The dark colour is passed as the light one, which makes the field look sunken. The rim lies
  // one pixel outside the field and leaves its whole area free.
  DrawBevel(picture, {field.Left - 1, field.Top - 1, field.Right + 1, field.Bottom + 1}, 1,
            Slate.At(1), Slate.At(12));
}

void DrawMenuPanel(Picture& picture) {
  const Rect p = MenuLinesPanel;
  // Open to the right: the panel runs to the edge of the screen.
  for (int i = 1; i <= 2; ++i) {
    // Ring 1 touches the panel and ring 2 lies outside it.
    for (int x = p.Left - i; x < ScreenWidth; ++x) {
      picture.At(x, p.Top - i) = Bronze.At(i == 2 ? 2 : 4);
      picture.At(x, p.Bottom + i) = Bronze.At(i == 2 ? 5 : 6);
    }
    for (int y = p.Top - i; y <= p.Bottom + i; ++y)
      picture.At(p.Left - i, y) = Bronze.At(i == 2 ? 2 : 4);
  }
  FillRect(picture, p, Black);
}

void DrawPreviewSurround(Picture& picture) {
  const Rect b = MenuPreviewBox;
  DrawFrameLine(picture, {b.Left - 1, b.Top - 1, b.Right + 1, b.Bottom + 1}, Shadow);
  FillRect(picture, b, Black);
}

// Five crosses in a row with a stroke through them: the point of the game.
void DrawFiveInARow(Picture& picture) {
  for (int i = 0; i < 5; ++i) DrawCrossEmblem(picture, 214 + 22 * i, 96, 6);
  // The stroke is centred on row 96 like the crosses and runs 8 pixels past the first and last
  // positions, 214 and 302.
  for (int x = 206; x <= 310; ++x) {
    picture.At(x, 95) = TitleGold.At(1);
    picture.At(x, 96) = TitleGold.At(0);
    picture.At(x, 97) = TitleGold.At(3);
  }
}

}  // namespace

Picture DrawMenuPicture() {
  Picture picture;
  DrawSky(picture);

  const TitleStyle title{4, 3, TitleGold, Shadow, PanelDarks.At(0), 3};
  constexpr auto name = Cp437("KIVIRIVI");
  // Eight letters at scale 4 are 256 pixels wide, so the title starts at x 32.
  DrawTitle(picture, (ScreenWidth - TitleWidth(name.View(), title)) / 2, 8, name.View(), title);
  constexpr auto subtitle = Cp437("ristinollaa kahdelle");
  DrawSmallTextShadowed(picture, (ScreenWidth - SmallTextWidth(subtitle.View())) / 2, 66,
                        subtitle.View(), Dusk.At(15), Shadow);

  DrawNameLabel(picture, 0, Cp437("Pelaaja 1").View(), BlueFirst + 1);
  DrawNameLabel(picture, 1, Cp437("Pelaaja 2").View(), GreenFirst + 1);
  DrawCrossEmblem(picture, 36, 89, 5);
  DrawNoughtEmblem(picture, 36, 103, 5);
  DrawFiveInARow(picture);

  DrawMenuPanel(picture);
  DrawPreviewSurround(picture);

  constexpr auto version = Cp437("Kivirivipeli 2.0");
  DrawSmallTextShadowed(picture, ScreenWidth - 4 - SmallTextWidth(version.View()), 189,
                        version.View(), Dusk.At(13), Shadow);
  return picture;
}

}  // namespace makedata
