// The VGA adapter's state: the graphics mode starts on a cleared plane, the text mode leaves
// the plane alone, the 6-bit colours widen to 8 bits with 63 as full white, and a change of
// any one byte of the plane or of one colour makes the adapter differ.
#include "platform/vga_adapter.h"

#include <gtest/gtest.h>

namespace {

TEST(VgaAdapter, OnlyTheSwitchToGraphicsClearsThePlane) {
  VgaAdapter adapter;
  adapter.SetMode(GraphicsMode);
  adapter.Plane()[0] = 9;
  adapter.Plane()[PlaneSize - 1] = 9;
  adapter.SetColour(9, {1, 2, 3});
  adapter.SetMode(TextMode);
  EXPECT_FALSE(adapter.InGraphicsMode());
  EXPECT_EQ(adapter.Plane()[PlaneSize - 1], 9);
  adapter.SetMode(GraphicsMode);
  EXPECT_TRUE(adapter.InGraphicsMode());
  EXPECT_EQ(adapter.Plane()[0], 0);
  EXPECT_EQ(adapter.Plane()[PlaneSize - 1], 0);
  EXPECT_EQ(adapter.Colour(9).Blue, 3);  // the colours stay
}

TEST(VgaAdapter, ColoursKeepSixBitsAndWidenToFullWhite) {
  struct Case {
    uint8_t Component;
    uint32_t Eight;
  };
  const Case cases[] = {{0, 0x00}, {1, 0x04}, {32, 0x82}, {63, 0xFF}, {64 + 5, 0x14}};
  VgaAdapter adapter;
  for (const Case& c : cases) {
    adapter.SetColour(200, {c.Component, 0, c.Component});
    uint32_t xrgb[256];
    adapter.XrgbColours(xrgb);
    EXPECT_EQ(xrgb[200], c.Eight << 16 | c.Eight) << int{c.Component};
  }
}

TEST(VgaAdapter, AnyOneChangedByteDiffers) {
  VgaAdapter shown;
  shown.SetMode(GraphicsMode);
  const int places[] = {
      0, 1, 7, 8, 9, 15, PlaneSize / 2 + 3, PlaneSize - 9, PlaneSize - 2, PlaneSize - 1};
  for (const int at : places) {
    VgaAdapter now = shown;
    EXPECT_TRUE(now.SameAs(shown));
    now.Plane()[at] = 1;
    EXPECT_FALSE(now.SameAs(shown)) << at;
  }
  VgaAdapter recoloured = shown;
  recoloured.SetColour(255, {0, 0, 1});
  EXPECT_FALSE(recoloured.SameAs(shown));
  VgaAdapter text = shown;
  text.SetMode(TextMode);
  EXPECT_FALSE(text.SameAs(shown));
}

}  // namespace
