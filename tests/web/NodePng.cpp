// PNG files for the unit tests under node, through node's fs and zlib: the goldens read, a
// differing picture written beside the build (the page's canvas/web/Png.cpp reads and writes none).
#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "canvas/Png.h"

namespace {

// clang-format off
// The tests' PNG reader and writer (tests/web/png.cjs), from the tests folder on the machine's disk.
EM_JS(void, quintara_png_module, (), {
  Module.quintaraPngModule ||= require(process.env.QUINTARA_TESTS_DIR + "/web/png.cjs");
});
// Decodes a file of the machine's disk (not of the memory file system), an 8-bit RGB or RGBA PNG
// without interlace as the goldens are, and keeps its pixels for quintara_png_pixels; its width
// and height into size[0..1], or 0 when it cannot be read.
EM_JS(int, quintara_png_read, (const char* path, int* size), {
  try {
    Module.quintaraPng = Module.quintaraPngModule.readPng(UTF8ToString(path));
  } catch (e) {
    return 0;
  }
  HEAP32[size >> 2] = Module.quintaraPng.width;
  HEAP32[(size >> 2) + 1] = Module.quintaraPng.height;
  return 1;
});
// The pixels of the last picture read, as 32-bit words 0x00RRGGBB.
EM_JS(void, quintara_png_pixels, (std::uint32_t* out, int count), {
  const { rgba } = Module.quintaraPng;
  for (let i = 0; i < count; ++i)
    HEAPU32[(out >> 2) + i] = (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2];
  Module.quintaraPng = null;
});
// An 8-bit RGB PNG of the words on the machine's disk (as the goldens are read); 0 when written.
EM_JS(int, quintara_png_write, (const char* path, const std::uint32_t* pixels, int width,
                                int height), {
  const rgb = new Uint8Array(width * height * 3);
  for (let i = 0; i < width * height; ++i) {
    const p = HEAPU32[(pixels >> 2) + i];
    rgb[3 * i] = (p >> 16) & 0xff;
    rgb[3 * i + 1] = (p >> 8) & 0xff;
    rgb[3 * i + 2] = p & 0xff;
  }
  try { Module.quintaraPngModule.writePng(UTF8ToString(path), width, height, rgb); } catch (e) { return 5; }
  return 0;
});
// clang-format on

std::vector<std::uint32_t> Words(const Surface& surface) {
  std::vector<std::uint32_t> words;
  words.reserve(surface.Pixels().size());
  for (const Colour& c : surface.Pixels())
    words.push_back(std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b);
  return words;
}

}  // namespace

bool WritePng(const Surface& surface, const std::string& path, std::string* why) {
  quintara_png_module();
  const int error =
      quintara_png_write(path.c_str(), Words(surface).data(), surface.Width(), surface.Height());
  if (error != 0 && why != nullptr) *why = "cannot write the picture";
  return error == 0;
}

int WriteNewPng(const Surface&, const std::string&) {
  return ENOTSUP;  // no test here saves a picture under a name of its own
}

std::optional<Surface> ReadPng(const std::string& path) {
  quintara_png_module();
  int size[2] = {0, 0};
  if (quintara_png_read(path.c_str(), size) == 0) return std::nullopt;
  std::vector<std::uint32_t> words(static_cast<std::size_t>(size[0]) * size[1]);
  quintara_png_pixels(words.data(), static_cast<int>(words.size()));
  Surface surface(size[0], size[1]);
  for (int y = 0; y < size[1]; ++y)
    for (int x = 0; x < size[0]; ++x) {
      const std::uint32_t p = words[static_cast<std::size_t>(y) * size[0] + x];
      surface.Set(x, y, {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)});
    }
  return surface;
}
