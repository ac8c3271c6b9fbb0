// make_icons: the application icon's PNGs for the icon theme, from the committed 32 x 32 pixel map.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "canvas/Colour.h"
#include "resources/PictureResources.h"

namespace {

// The icon's ground is LightGrey; in a theme icon it is transparent.
bool WriteIcon(const PixelMap& map, int factor, const std::string& path) {
  const int width = map.width * factor, height = map.height * factor;
  // Made before setjmp, so that a libpng error never jumps over their destructors.
  const Surface icon = PictureSurface(map);
  std::vector<png_byte> row(std::size_t(width) * 4);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info && setjmp(png_jmpbuf(png)) == 0;
  if (ok) {
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {  // nearest neighbour: each map pixel a factor^2 block
        const Colour c = icon.At(x / factor, y / factor);
        png_byte* out = &row[std::size_t(x) * 4];
        out[0] = c.r, out[1] = c.g, out[2] = c.b;
        out[3] = c == LightGrey ? 0 : 255;
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  return std::fclose(file) == 0 && ok;
}

}  // namespace

// make_icons DIR: writes DIR/NxN/apps/NAME.png for N = 32, 64, 128, 256 (the folders must exist).
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: make_icons DIR NAME\n", stderr);
    return 2;
  }
  for (int factor : {1, 2, 4, 8}) {
    const int size = AppIconPixels.width * factor;
    const std::string path = std::string(argv[1]) + "/" + std::to_string(size) + "x" +
                             std::to_string(size) + "/apps/" + argv[2] + ".png";
    if (!WriteIcon(AppIconPixels, factor, path)) {
      std::fprintf(stderr, "make_icons: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
