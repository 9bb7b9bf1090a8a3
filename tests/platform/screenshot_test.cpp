// Screenshots show the visible plane through the colour table.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/scripted/scripted.h"

namespace {

TEST(Screenshot, PngShowsEachPixelInItsEightBitColour) {
  scripted::Reset();
  SetDacColour(1, {63, 0, 0});
  SetDacColour(2, {10, 32, 63});
  VisiblePlane()[0] = 1;
  VisiblePlane()[199 * 320 + 319] = 2;
  const std::string path =
      (std::filesystem::temp_directory_path() / "kr-screenshot-test.png").string();
  ASSERT_TRUE(scripted::SavePng(path));

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  image.format = PNG_FORMAT_RGB;
  ASSERT_EQ(image.width, 320u);
  ASSERT_EQ(image.height, 200u);
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
  std::remove(path.c_str());

  auto pixel = [&](int x, int y) {
    const uint8_t* p = &rgb[(y * 320 + x) * 3];
    return std::vector<int>{p[0], p[1], p[2]};
  };
  EXPECT_EQ(pixel(0, 0), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(pixel(319, 199), (std::vector<int>{10 * 255 / 63, 32 * 255 / 63, 255}));
  EXPECT_EQ(pixel(1, 0), (std::vector<int>{0, 0, 0}));
}

}  // namespace
