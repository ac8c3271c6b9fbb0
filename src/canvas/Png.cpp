// PNG reading and writing with libpng's simplified API.
#include "canvas/Png.h"

#include <png.h>

#include <cstring>
#include <vector>

bool WritePng(const Surface& surface, const std::string& path, std::string* why) {
  if (surface.Width() <= 0 || surface.Height() <= 0) {
    if (why != nullptr) *why = "the picture is empty";
    return false;
  }
  std::vector<png_byte> rgb;
  rgb.reserve(surface.Pixels().size() * 3);
  for (const Colour& c : surface.Pixels()) {
    rgb.push_back(c.r);
    rgb.push_back(c.g);
    rgb.push_back(c.b);
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface.Width());
  image.height = static_cast<png_uint_32>(surface.Height());
  image.format = PNG_FORMAT_RGB;
  const int ok = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr);
  // libpng words a failed open or close as strerror does.
  if (ok == 0 && why != nullptr) *why = image.message;
  png_image_free(&image);
  return ok != 0;
}

std::optional<Surface> ReadPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  Surface surface(static_cast<int>(image.width), static_cast<int>(image.height));
  std::size_t k = 0;
  for (int y = 0; y < surface.Height(); ++y)
    for (int x = 0; x < surface.Width(); ++x, k += 3)
      surface.Set(x, y, Colour{rgb[k], rgb[k + 1], rgb[k + 2]});
  png_image_free(&image);
  return surface;
}
