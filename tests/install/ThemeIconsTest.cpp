// The theme icons made at build time: the committed 32 x 32 pixel map, enlarged nearest-neighbour
// by whole factors, its LightGrey ground transparent.
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "canvas/Colour.h"
#include "resources/PictureResources.h"

namespace {

// Decodes each built PNG icon and compares it, pixel by pixel, with the pixel map in the program's
// resources. The test parameter is the icon's side in pixels; the file path and the enlargement
// factor are both derived from it. A failed read leaves a zero-sized image, so the size assertions
// stop the test before the empty pixel buffer is indexed.
struct RgbaImage {
  int width = 0, height = 0;
  std::vector<png_byte> pixels;  // 4 bytes a pixel, rows top first
};

RgbaImage ReadRgba(const std::string& path) {
  RgbaImage out;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
  // The format must be set before PNG_IMAGE_SIZE, which depends on it, and it makes libpng convert
  // whatever the file holds to four 8-bit channels.
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return out;
  out.width = int(image.width);
  out.height = int(image.height);
  out.pixels = std::move(pixels);
  return out;
}

class ThemeIcon : public ::testing::TestWithParam<int> {};

TEST_P(ThemeIcon, IsThePixelMapEnlargedWithATransparentGround) {
  const int size = GetParam(), factor = size / AppIconPixels.width;
  const std::string path = std::string(QUINTARA_BINARY_DIR) + "/icons/" + std::to_string(size) +
                           "x" + std::to_string(size) + "/apps/org.quintara.analyzer.png";
  const RgbaImage icon = ReadRgba(path);
  ASSERT_EQ(icon.width, size) << path;
  ASSERT_EQ(icon.height, size) << path;
  const Surface map = PictureSurface(AppIconPixels);
  int transparent = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const png_byte* p = &icon.pixels[(std::size_t(y) * size + x) * 4];
      // Integer division undoes the enlargement: at size 128 the factor is 4, so icon columns 4 to
      // 7 all want map column 1.
      const Colour want = map.At(x / factor, y / factor);
      if (want == LightGrey) {
        ASSERT_EQ(p[3], 0) << x << "," << y;
        ++transparent;
        continue;
      }
      ASSERT_EQ(p[3], 255) << x << "," << y;
      ASSERT_EQ((Colour{p[0], p[1], p[2]}), want) << x << "," << y;
    }
  }
  // Both kinds of pixel must occur, or one branch above would have tested nothing.
  EXPECT_GT(transparent, 0);
  EXPECT_LT(transparent, size * size);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ThemeIcon, ::testing::Values(32, 64, 128, 256));

}  // namespace
