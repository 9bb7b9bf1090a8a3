#include "tests/screens/approved_screen.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

constexpr int Pixels = ScreenWidth * ScreenHeight;

bool Approving() {
  const char* value = std::getenv("KR_APPROVE_SCREENS");
  return value != nullptr && std::string(value) == "1";
}

std::string ApprovedPath(const std::string& file) {
  return std::string(KR_APPROVED_DIR) + "/" + file;
}

uint8_t Level(uint8_t sixBits) { return static_cast<uint8_t>(sixBits * 255 / 63); }

std::vector<uint8_t> Rgb(const Screen& screen) {
  std::vector<uint8_t> rgb(Pixels * 3);
  for (int i = 0; i < Pixels; ++i) {
    const DacColour c = screen.Table[screen.Pixels[i]];
    rgb[3 * i] = Level(c.Red);
    rgb[3 * i + 1] = Level(c.Green);
    rgb[3 * i + 2] = Level(c.Blue);
  }
  return rgb;
}

png_image Image(png_uint_32 format) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = ScreenWidth;
  image.height = ScreenHeight;
  image.format = format;
  return image;
}

// Indexed, as the screen itself is: a few kilobytes a picture.
bool WriteIndexedPng(const std::string& path, const Screen& screen) {
  std::vector<uint8_t> table(256 * 3);
  for (int i = 0; i < 256; ++i) {
    table[3 * i] = Level(screen.Table[i].Red);
    table[3 * i + 1] = Level(screen.Table[i].Green);
    table[3 * i + 2] = Level(screen.Table[i].Blue);
  }
  png_image image = Image(PNG_FORMAT_RGB_COLORMAP);
  image.colormap_entries = 256;
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, screen.Pixels.data(),
                                               ScreenWidth, table.data()) != 0;
  png_image_free(&image);
  return written;
}

bool WriteRgbPng(const std::string& path, const std::vector<uint8_t>& rgb) {
  png_image image = Image(PNG_FORMAT_RGB);
  const bool written =
      png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), ScreenWidth * 3, nullptr) != 0;
  png_image_free(&image);
  return written;
}

bool ReadRgbPng(const std::string& path, std::vector<uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  if (image.width != ScreenWidth || image.height != ScreenHeight) {
    png_image_free(&image);
    return false;
  }
  rgb.assign(PNG_IMAGE_SIZE(image), 0);
  return png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) != 0;
}

// The screen dimmed to grey, with every pixel that differs in red.
std::vector<uint8_t> DifferencePicture(const std::vector<uint8_t>& actual,
                                       const std::vector<uint8_t>& approved, int& differing) {
  std::vector<uint8_t> picture(Pixels * 3);
  differing = 0;
  for (int i = 0; i < Pixels; ++i) {
    const uint8_t* a = &actual[3 * i];
    const uint8_t* b = &approved[3 * i];
    const bool same = a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
    const auto grey = static_cast<uint8_t>((a[0] + a[1] + a[2]) / 9);
    picture[3 * i] = same ? grey : 255;
    picture[3 * i + 1] = same ? grey : 0;
    picture[3 * i + 2] = same ? grey : 0;
    differing += !same;
  }
  return picture;
}

}  // namespace

Screen CaptureScreen() {
  Screen screen;
  screen.Pixels.assign(VisiblePlane(), VisiblePlane() + Pixels);
  for (int i = 0; i < 256; ++i) screen.Table[i] = GetDacColour(static_cast<uint8_t>(i));
  return screen;
}

std::string CompareWithApproved(const std::string& name, const Screen& screen) {
  const std::string approvedPath = ApprovedPath(name + ".png");
  if (Approving())
    return WriteIndexedPng(approvedPath, screen) ? "" : "cannot write " + approvedPath;
  const std::vector<uint8_t> actual = Rgb(screen);
  std::vector<uint8_t> approved;
  std::ostringstream verdict;
  if (!ReadRgbPng(approvedPath, approved)) {
    verdict << "no approved picture " << approvedPath;
  } else {
    int differing = 0;
    const std::vector<uint8_t> difference = DifferencePicture(actual, approved, differing);
    if (differing == 0) {
      std::remove((name + ".actual.png").c_str());
      std::remove((name + ".diff.png").c_str());
      return "";
    }
    WriteRgbPng(name + ".diff.png", difference);
    verdict << differing << " pixels differ from " << approvedPath << " (see " << name
            << ".diff.png)";
  }
  WriteIndexedPng(name + ".actual.png", screen);
  verdict << "; the screen is in " << name << ".actual.png";
  return verdict.str();
}

std::string CompareWithApproved(const std::string& name, const std::vector<std::string>& lines) {
  const std::string approvedPath = ApprovedPath(name + ".txt");
  std::ostringstream text;
  for (const std::string& line : lines) text << line << '\n';
  if (Approving()) {
    std::ofstream(approvedPath) << text.str();
    return "";
  }
  std::ifstream in(approvedPath);
  std::stringstream approved;
  approved << in.rdbuf();
  if (in && approved.str() == text.str()) {
    std::remove((name + ".actual.txt").c_str());
    return "";
  }
  std::ofstream(name + ".actual.txt") << text.str();
  return "the text screen differs from " + approvedPath + ":\n" + text.str() + "(written to " +
         name + ".actual.txt)";
}
