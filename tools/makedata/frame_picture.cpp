#include "tools/makedata/frame_picture.h"

#include "platform/short_text.h"
#include "tools/makedata/emblems.h"
#include "tools/makedata/play_layout.h"

namespace makedata {

namespace {

constexpr uint32_t Seed = 31337;
constexpr uint8_t LabelShadow = 1;
constexpr uint8_t LabelColour = 8;  // light gold

// Brushed metal: horizontal streaks on the slate ramp.
void DrawBrushedMetal(Picture& picture) {
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      const double streak = FractalNoise(x / 60.0, y / 1.5, 3, Seed) - 0.5;
      const double level = 0.42 + streak * 0.16 - y / double(ScreenHeight) * 0.08;
      picture.At(x, y) = DitherOnRamp(Slate, level, x, y);
    }
}

void DrawRivet(Picture& picture, int x, int y) {
  picture.At(x, y) = Slate.At(14);
  picture.At(x + 1, y) = Slate.At(11);
  picture.At(x, y + 1) = Slate.At(11);
  picture.At(x + 1, y + 1) = Slate.At(3);
}

// A raised panel with a dark face.
void DrawPanel(Picture& picture, Rect r) {
  FillRect(picture, r, PanelDarks.At(1));
  DrawBevel(picture, r, 1, Slate.At(12), Slate.At(2));
}

// A sunken box in the panel colour, the way the game fills it.
void DrawBox(Picture& picture, Rect box) {
  FillRect(picture, box, PanelColour);
  DrawBevel(picture, {box.Left - 1, box.Top - 1, box.Right + 1, box.Bottom + 1}, 1, Slate.At(1),
            Slate.At(10));
}

void DrawLabel(Picture& picture, int centreX, int y, std::string_view text) {
  DrawSmallTextShadowed(picture, centreX - SmallTextWidth(text) / 2, y, text, LabelColour,
                        LabelShadow);
}

}  // namespace

Picture DrawFramePicture() {
  Picture picture;
  DrawBrushedMetal(picture);
  DrawBevel(picture, {0, 0, ScreenWidth - 1, ScreenHeight - 1}, 1, Slate.At(11), Slate.At(1));
  for (int x : {3, 315})
    for (int y : {3, 195}) DrawRivet(picture, x, y);

  // The well of the grid and the message bar: a sunken rim, the bar dark.
  DrawBevel(picture,
            {GridArea.Left - 2, GridArea.Top - 2, GridArea.Right + 2, MessageBar.Bottom + 2}, 2,
            Slate.At(1), Slate.At(13));
  FillRect(picture, MessageBar, PanelDarks.At(0));
  FillRect(picture, GridArea, Black);

  const TitleStyle title{2, 1, TitleGold, PanelDarks.At(0), PanelDarks.At(0), 1};
  constexpr auto name = Cp437("KIVIRIVI");
  DrawTitle(picture, (ScreenWidth - TitleWidth(name.View(), title)) / 2, 6, name.View(), title);

  DrawLabel(picture, 31, 40, Cp437("Pisteet").View());
  DrawLabel(picture, 289, 40, Cp437("Voitot").View());
  for (int p = 0; p < 2; ++p) {
    const int top = NameRows[p] - 4;
    DrawPanel(picture, {1, top, GridArea.Left - 1, ScoreBoxes[p].Bottom + 4});
    DrawPanel(picture, {GridArea.Right + 1, top, ScreenWidth - 2, WinBoxes[p].Bottom + 4});
    DrawBox(picture, ScoreBoxes[p]);
    DrawBox(picture, WinBoxes[p]);
  }

  // The point limit sits below the bar, after its label.
  constexpr auto limit = Cp437("Raja:");
  FillRect(picture, {PointLimitX - 52, PointLimitY, PointLimitX + 22, ScreenHeight - 3},
           PanelDarks.At(1));
  DrawSmallTextShadowed(picture, PointLimitX - 8 - SmallTextWidth(limit.View()), PointLimitY,
                        limit.View(), LabelColour, LabelShadow);

  DrawCrossEmblem(picture, 31, 155, 15);
  DrawNoughtEmblem(picture, 289, 155, 15);
  return picture;
}

}  // namespace makedata
