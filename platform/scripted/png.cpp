// Screenshots of the visible plane, for looking at what a test drew.
#include <png.h>

#include <vector>

#include "platform/scripted/scripted.h"

namespace scripted {

bool SavePng(const std::string& path) {
  const uint8_t* plane = VisiblePlane();
  std::vector<uint8_t> rgb(PlaneSize * 3);
  for (int i = 0; i < PlaneSize; ++i) {
    const DacColour c = GetDacColour(plane[i]);
    rgb[3 * i] = static_cast<uint8_t>(c.Red * 255 / 63);
    rgb[3 * i + 1] = static_cast<uint8_t>(c.Green * 255 / 63);
    rgb[3 * i + 2] = static_cast<uint8_t>(c.Blue * 255 / 63);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = ScreenWidth;
  image.height = ScreenHeight;
  image.format = PNG_FORMAT_RGB;
  const bool written =
      png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), ScreenWidth * 3, nullptr) != 0;
  png_image_free(&image);
  return written;
}

}  // namespace scripted
