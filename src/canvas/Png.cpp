// PNG reading and writing with libpng's simplified API.
#include "canvas/Png.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The surface as libpng's simplified API takes it: 8-bit RGB rows.
struct RgbImage {
  // Packs the pixels as three bytes each with no padding between rows, so a 2 x 2 surface becomes
  // 12 bytes. Pixels() settles an owed fill first, so the copy holds the finished picture.
  explicit RgbImage(const Surface& surface) {
    rgb.reserve(surface.Pixels().size() * 3);
    for (const Colour& c : surface.Pixels()) {
      rgb.push_back(c.r);
      rgb.push_back(c.g);
      rgb.push_back(c.b);
    }
    // libpng needs the opaque pointer null and the version set before its first call on the
    // struct.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.Width());
    image.height = static_cast<png_uint_32>(surface.Height());
    image.format = PNG_FORMAT_RGB;
  }
  ~RgbImage() { png_image_free(&image); }
  // A copy would hold the same libpng pointer, and both destructors would free it.
  RgbImage(const RgbImage&) = delete;
  RgbImage& operator=(const RgbImage&) = delete;

  std::vector<png_byte> rgb;
  png_image image;
};

}  // namespace

bool WritePng(const Surface& surface, const std::string& path, std::string* why) {
  if (surface.Width() <= 0 || surface.Height() <= 0) {
    if (why != nullptr) *why = "the picture is empty";
    return false;
  }
  RgbImage png(surface);
  // A row stride of 0 tells libpng that the rows are packed, as RgbImage builds them.
  const int ok = png_image_write_to_file(&png.image, path.c_str(), 0, png.rgb.data(), 0, nullptr);
  // libpng words a failed open or close as strerror does.
  if (ok == 0 && why != nullptr) *why = png.image.message;
  return ok != 0;
}

int WriteNewPng(const Surface& surface, const std::string& path) {
  if (surface.Width() <= 0 || surface.Height() <= 0) return EINVAL;
  // O_EXCL makes the check for a taken name and the creation one step, so the unlinks below remove
  // only a file this call created.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    // Kept before close and unlink, which may set errno themselves.
    const int error = errno;
    ::close(fd);
    ::unlink(path.c_str());
    return error;
  }
  RgbImage png(surface);
  const bool written =
      png_image_write_to_stdio(&png.image, file, 0, png.rgb.data(), 0, nullptr) != 0;
  const int error = errno;
  // fclose stands first so that the stream and its descriptor are closed even after a failed
  // write; a failure on closing also removes the file.
  if (std::fclose(file) != 0 || !written) {
    ::unlink(path.c_str());
    return error != 0 ? error : EIO;
  }
  return 0;
}

std::optional<Surface> ReadPng(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
  // Set between the two read calls: PNG_IMAGE_SIZE and the conversion both follow this format.
  // With no background given, transparent pixels are blended onto the buffer, which starts as
  // zeros, so onto black.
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
