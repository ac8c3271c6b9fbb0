// Generator of src/resources/TitlePicture.cpp and AppIcon.cpp: the title picture and the icon.
//
// Usage: gen_pictures [-o DIR] [--preview DIR] [--fonts DIR]
// Run once by hand; its output is committed, so no machine needs FreeType or the fonts to build.
// Both pictures are drawn in the 16 colours of the classic display on a LightGrey ground:
// lettering rendered by FreeType without anti-aliasing, shaded balls whose light falls off
// through a ramp of palette colours with ordered dithering, outlines and soft drop shadows.
// --preview also writes title.png and icon.png, scaled up, to look at the result.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// ---- the 16 colours, each with the character that stands for it in the text pixel map ----

enum Ink : std::uint8_t {
  kLightGrey,
  kBlack,
  kMaroon,
  kDarkGreen,
  kOlive,
  kNavy,
  kPurple,
  kTeal,
  kGrey,
  kRed,
  kGreen,
  kYellow,
  kBlue,
  kMagenta,
  kCyan,
  kWhite,
  kInkCount
};

struct PaletteColour {
  char key;
  const char* name;  // as the program's sources spell the colour
  int r, g, b;
};

// Half intensity is 127, as everywhere in the program. Lower case keys are the half-bright
// colours, so the text maps stay readable.
constexpr std::array<PaletteColour, kInkCount> kPalette = {{
    {'.', "LightGrey", 192, 192, 192},
    {'#', "Black", 0, 0, 0},
    {'m', "Maroon", 127, 0, 0},
    {'g', "DarkGreen", 0, 127, 0},
    {'o', "Olive", 127, 127, 0},
    {'n', "Navy", 0, 0, 127},
    {'p', "Purple", 127, 0, 127},
    {'t', "Teal", 0, 127, 127},
    {'-', "Grey", 127, 127, 127},
    {'R', "Red", 255, 0, 0},
    {'G', "Green", 0, 255, 0},
    {'Y', "Yellow", 255, 255, 0},
    {'B', "Blue", 0, 0, 255},
    {'M', "Magenta", 255, 0, 255},
    {'C', "Cyan", 0, 255, 255},
    {'W', "White", 255, 255, 255},
}};

[[noreturn]] void Fail(const std::string& what) {
  std::cerr << "gen_pictures: " << what << "\n";
  std::exit(1);
}

// ---- an image of palette indices ----

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> ink;
  Image(int w, int h) : width(w), height(h), ink(static_cast<std::size_t>(w * h), kLightGrey) {}
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  void Set(int x, int y, int i) {
    if (Inside(x, y)) ink[static_cast<std::size_t>(y * width + x)] = static_cast<std::uint8_t>(i);
  }
  int At(int x, int y) const { return ink[static_cast<std::size_t>(y * width + x)]; }
};

// 8 x 8 ordered-dither thresholds in (0, 1).
double Threshold(int x, int y) {
  static constexpr int kBayer[8][8] = {
      {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
      {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
      {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
      {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21},
  };
  return (kBayer[y & 7][x & 7] + 0.5) / 64.0;
}

// A ramp of palette colours from dark to light; a value in [0, 1] picks a place on it, and the
// dither mixes the two neighbouring colours in proportion.
using Ramp = std::vector<int>;

int Dither(const Ramp& ramp, double v, int x, int y) {
  v = std::clamp(v, 0.0, 1.0) * static_cast<double>(ramp.size() - 1);
  const int i = std::min(static_cast<int>(v), static_cast<int>(ramp.size()) - 1);
  const double f = v - i;
  if (i + 1 < static_cast<int>(ramp.size()) && f > Threshold(x, y)) return ramp[i + 1];
  return ramp[i];
}

// ---- coverage masks: lettering and shapes ----

struct Mask {
  int width = 0, height = 0;
  std::vector<std::uint8_t> on;
  Mask() = default;
  Mask(int w, int h) : width(w), height(h), on(static_cast<std::size_t>(w * h), 0) {}
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           on[static_cast<std::size_t>(y * width + x)] != 0;
  }
  void Set(int x, int y) {
    if (x >= 0 && y >= 0 && x < width && y < height)
      on[static_cast<std::size_t>(y * width + x)] = 1;
  }
};

// The mask grown by one pixel in all eight directions.
Mask Grow(const Mask& m) {
  Mask g(m.width, m.height);
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (m.At(x + dx, y + dy)) g.Set(x, y);
  return g;
}

class Fonts {
 public:
  explicit Fonts(std::string dir) : dir_(std::move(dir)) {
    if (FT_Init_FreeType(&library_) != 0) Fail("cannot start FreeType");
  }
  ~Fonts() {
    for (FT_Face face : faces_) FT_Done_Face(face);
    FT_Done_FreeType(library_);
  }
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  FT_Face Face(const std::string& file) {
    FT_Face face = nullptr;
    const std::string path = dir_ + "/" + file;
    if (FT_New_Face(library_, path.c_str(), 0, &face) != 0) Fail("cannot open font " + path);
    faces_.push_back(face);
    return face;
  }

 private:
  std::string dir_;
  FT_Library library_ = nullptr;
  std::vector<FT_Face> faces_;
};

// Lettering rendered without anti-aliasing (hinted monochrome), cropped to its ink.
// `spacing` adds pixels between letters.
Mask Lettering(FT_Face face, const std::string& text, int pixels, int spacing = 0) {
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) Fail("cannot size font");
  const int pad = pixels;
  const int width = static_cast<int>(text.size()) * (pixels + spacing) + 2 * pad;
  const int height = 3 * pixels;
  const int baseline = 2 * pixels;
  Mask canvas(width, height);
  long pen = pad * 64;
  FT_UInt previous = 0;
  for (char c : text) {
    const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<unsigned char>(c));
    if (previous != 0 && FT_HAS_KERNING(face)) {
      FT_Vector kern;
      if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kern) == 0) pen += kern.x;
    }
    if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
      Fail(std::string("cannot render '") + c + "'");
    FT_GlyphSlot slot = face->glyph;
    if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO &&
        FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
      Fail(std::string("cannot render '") + c + "'");
    const FT_Bitmap& bm = slot->bitmap;
    const int left = static_cast<int>((pen + 32) / 64) + slot->bitmap_left;
    const int top = baseline - slot->bitmap_top;
    for (unsigned row = 0; row < bm.rows; ++row) {
      const unsigned char* bits = bm.buffer + static_cast<long>(row) * bm.pitch;
      for (unsigned col = 0; col < bm.width; ++col)
        if (bits[col / 8] & (0x80 >> (col % 8)))
          canvas.Set(left + static_cast<int>(col), top + static_cast<int>(row));
    }
    pen += slot->advance.x + spacing * 64;
    previous = glyph;
  }
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (canvas.At(x, y)) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < 0) return Mask();
  Mask ink(x1 - x0 + 1, y1 - y0 + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (canvas.At(x, y)) ink.Set(x - x0, y - y0);
  return ink;
}

// The largest size at which the lettering stays within maxWidth and maxHeight.
int FitSize(FT_Face face, const std::string& text, int maxWidth, int maxHeight, int spacing = 0) {
  int size = maxHeight * 2;
  while (size > 4) {
    const Mask m = Lettering(face, text, size, spacing);
    if (m.width <= maxWidth && m.height <= maxHeight) return size;
    --size;
  }
  return size;
}

// ---- drawing ----

void DrawMask(Image& img, const Mask& m, int x0, int y0, int ink) {
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      if (m.At(x, y)) img.Set(x0 + x, y0 + y, ink);
}

// A soft shadow on the ground: Grey in the middle, thinning out through the dither to the edge.
void Shadow(Image& img, double cx, double cy, double rx, double ry) {
  for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y)
    for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      const double d = dx * dx + dy * dy;
      if (d >= 1.0) continue;
      const double density = std::min(1.0, (1.0 - d) * 1.8);
      if (density > Threshold(x, y) && img.Inside(x, y) && img.At(x, y) == kLightGrey)
        img.Set(x, y, kGrey);
    }
}

struct BallStyle {
  Ramp body;                                // dark to light, ending in the highlight's White
  Ramp disc = {kGrey, kLightGrey, kWhite};  // the printed disc, dark to light
  double discRadius = 0.52;                 // of the ball's radius
  double ambient = 0.06;                    // light on the side turned away
  double shine = 30.0;                      // the higher, the smaller the highlight
};

struct Light {
  double x, y, z;
};

Light Normalised(double x, double y, double z) {
  const double n = std::sqrt(x * x + y * y + z * z);
  return {x / n, y / n, z / n};
}

// A lottery ball: a sphere lit from the upper left, with a white disc printed on its front that
// carries the number (or any short lettering) in black.
void Ball(Image& img, double cx, double cy, double radius, const BallStyle& style,
          const Mask& label) {
  const Light light = Normalised(-0.5, -0.62, 0.62);
  const Light half = Normalised(light.x, light.y, light.z + 1.0);
  // The body's full colour sits one step below the ramp's White; only the highlight reaches it.
  const double full = 1.0 - 1.0 / static_cast<double>(style.body.size() - 1);
  const int x0 = static_cast<int>(cx - radius) - 1, x1 = static_cast<int>(cx + radius) + 1;
  const int y0 = static_cast<int>(cy - radius) - 1, y1 = static_cast<int>(cy + radius) + 1;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const double nx = (x + 0.5 - cx) / radius, ny = (y + 0.5 - cy) / radius;
      const double rr = nx * nx + ny * ny;
      if (rr >= 1.0) continue;
      const double nz = std::sqrt(1.0 - rr);
      const double diffuse = std::max(0.0, nx * light.x + ny * light.y + nz * light.z);
      const double highlight =
          std::pow(std::max(0.0, nx * half.x + ny * half.y + nz * half.z), style.shine);
      if (rr < style.discRadius * style.discRadius) {
        img.Set(x, y, Dither(style.disc, 0.1 + style.ambient + 0.75 * diffuse + highlight, x, y));
      } else {
        const double v = style.ambient + (full * 1.02 - style.ambient) * diffuse + highlight;
        img.Set(x, y, Dither(style.body, v, x, y));
      }
    }
  // A black rim so the ball stands off the ground on its lit side too, and a thin ring in the
  // body's dark colour that sets the printed disc off.
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      const double ring = style.discRadius * radius;
      if (d < radius && d >= radius - 1.0) img.Set(x, y, kBlack);
      if (d < ring && d >= ring - 1.0) img.Set(x, y, style.body[style.body.size() > 3 ? 1 : 0]);
    }
  const int lx = static_cast<int>(std::lround(cx - label.width / 2.0));
  const int ly = static_cast<int>(std::lround(cy - label.height / 2.0));
  DrawMask(img, label, lx, ly, kBlack);
}

// ---- the two pictures ----

constexpr int kTitleWidth = 273;
constexpr int kTitleHeight = 173;
constexpr int kIconSize = 32;

Image TitlePicture(Fonts& fonts) {
  Image img(kTitleWidth, kTitleHeight);
  FT_Face serif = fonts.Face("DejaVuSerif-Bold.ttf");
  FT_Face sans = fonts.Face("DejaVuSans-Bold.ttf");
  FT_Face condensed = fonts.Face("DejaVuSansCondensed-Bold.ttf");

  // "Quintara": chrome lettering, white-cyan-blue above the middle, navy-blue below, with a black
  // outline and a grey shadow down and to the right.
  const std::string word = "Quintara";
  const Mask letters = Lettering(serif, word, FitSize(serif, word, 255, 62, 1), 1);
  const Mask outline = Grow(letters);
  const int wx = (kTitleWidth - letters.width) / 2, wy = 7;
  for (int y = 0; y < outline.height; ++y)
    for (int x = 0; x < outline.width; ++x)
      if (outline.At(x, y)) {
        img.Set(wx + x + 3, wy + y + 3, kGrey);
      }
  // Where the chrome turns from sky to ground: the middle of the lower-case letters.
  const double band = letters.height * 0.52;
  for (int y = 0; y < outline.height; ++y)
    for (int x = 0; x < outline.width; ++x) {
      if (!outline.At(x, y)) continue;
      const int px = wx + x, py = wy + y;
      if (!letters.At(x, y)) {
        img.Set(px, py, kBlack);
      } else if (y < band) {
        img.Set(px, py, Dither({kWhite, kCyan, kBlue}, y / band, px, py));
      } else {
        img.Set(px, py,
                Dither({kNavy, kBlue, kCyan}, (y - band) / (letters.height - band), px, py));
      }
    }

  // "LOTTERY ANALYZER" under it, spaced out, in maroon.
  const std::string line = "LOTTERY ANALYZER";
  const Mask sub = Lettering(condensed, line, FitSize(condensed, line, 230, 13, 2), 2);
  const int sy = wy + letters.height + 5;
  DrawMask(img, sub, (kTitleWidth - sub.width) / 2 + 1, sy + 1, kGrey);
  DrawMask(img, sub, (kTitleWidth - sub.width) / 2, sy, kMaroon);

  // Five balls in a gentle arch, each with its number.
  struct Placed {
    int number;
    Ramp body;
  };
  const std::array<Placed, 5> balls = {{
      {3, {kBlack, kMaroon, kRed, kWhite}},
      {8, {kBlack, kOlive, kYellow, kWhite}},
      {14, {kBlack, kDarkGreen, kGreen, kWhite}},
      {19, {kBlack, kNavy, kBlue, kCyan, kWhite}},
      {26, {kBlack, kPurple, kMagenta, kWhite}},
  }};
  const double radius = 25.0;
  const double step = 2 * radius + 1.0;
  const double firstX = kTitleWidth / 2.0 - 2 * step;
  const double groundY = kTitleHeight - 6.0;
  const std::array<double, 5> lift = {0.0, 9.0, 14.0, 9.0, 0.0};
  const int digits = FitSize(sans, "26", static_cast<int>(radius * 0.8), 17);
  for (int i = 0; i < 5; ++i) {
    Shadow(img, firstX + i * step + 5.0, groundY - lift[i] * 0.4, radius * 0.9, 3.5);
  }
  for (int i = 0; i < 5; ++i) {
    const double cx = firstX + i * step;
    const double cy = groundY - 1.0 - radius - lift[i];
    const Mask label = Lettering(sans, std::to_string(balls[i].number), digits);
    Ball(img, cx, cy, radius, {.body = balls[i].body}, label);
  }
  return img;
}

Image AppIcon(Fonts& fonts) {
  Image img(kIconSize, kIconSize);
  FT_Face sans = fonts.Face("DejaVuSansCondensed-Bold.ttf");
  const Mask label = Lettering(sans, "QT", FitSize(sans, "QT", 18, 12));
  Shadow(img, 18.0, 29.5, 12.0, 2.4);
  const BallStyle red = {.body = {kMaroon, kRed, kWhite},
                         .disc = {kWhite},
                         .discRadius = 0.72,
                         .ambient = 0.15,
                         .shine = 60.0};
  Ball(img, 15.5, 15.0, 14.5, red, label);
  return img;
}

// ---- output ----

std::string PixelMapSource(const Image& img, const std::string& what, const std::string& resource,
                           const std::string& variable) {
  std::ostringstream out;
  out << "// " << what << " \"" << resource << "\", " << img.width << " x " << img.height
      << ", 16 colours; made by tools/gen_pictures.cpp, do not edit.\n";
  out << "// clang-format off\n";
  out << "#include \"resources/PictureResources.h\"\n\n";
  out << "namespace {\n\n";
  out << "constexpr PaletteEntry kPalette[] = {\n";
  for (const PaletteColour& c : kPalette) {
    std::ostringstream entry;
    entry << "    {'" << c.key << "', {" << c.r << ", " << c.g << ", " << c.b << "}},";
    out << std::left << std::setw(28) << entry.str() << "// " << c.name << "\n";
  }
  out << "};\n\n";
  out << "constexpr std::string_view kRows[] = {\n";
  for (int y = 0; y < img.height; ++y) {
    out << "    \"";
    for (int x = 0; x < img.width; ++x) out << kPalette[static_cast<std::size_t>(img.At(x, y))].key;
    out << "\",\n";
  }
  out << "};\n\n";
  out << "}  // namespace\n\n";
  out << "constinit const PixelMap " << variable << "{\"" << resource << "\", " << img.width << ", "
      << img.height << ", kPalette, kRows};\n";
  return out.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  if (!f || !(f << text)) Fail("cannot write " + path);
}

void WritePng(const std::string& path, const Image& img, int scale) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) Fail("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (!png || !info || setjmp(png_jmpbuf(png))) Fail("cannot encode " + path);
  png_init_io(png, f);
  const int w = img.width * scale, h = img.height * scale;
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<std::size_t>(w) * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const PaletteColour& c = kPalette[static_cast<std::size_t>(img.At(x / scale, y / scale))];
      row[static_cast<std::size_t>(x) * 3 + 0] = static_cast<png_byte>(c.r);
      row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(c.g);
      row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(c.b);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir = "src/resources";
  std::string previewDir;
  std::string fontDir = "/usr/share/fonts/truetype/dejavu";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "-o" || arg == "--preview" || arg == "--fonts") && i + 1 < argc) {
      (arg == "-o" ? outDir : arg == "--preview" ? previewDir : fontDir) = argv[++i];
    } else {
      Fail("usage: gen_pictures [-o DIR] [--preview DIR] [--fonts DIR]");
    }
  }
  Fonts fonts(fontDir);
  const Image title = TitlePicture(fonts);
  const Image icon = AppIcon(fonts);
  WriteFile(outDir + "/TitlePicture.cpp",
            PixelMapSource(title, "Title picture", "BITMAP_1", "TitlePicturePixels"));
  WriteFile(outDir + "/AppIcon.cpp",
            PixelMapSource(icon, "Application icon", "QT", "AppIconPixels"));
  if (!previewDir.empty()) {
    WritePng(previewDir + "/title.png", title, 3);
    WritePng(previewDir + "/icon.png", icon, 10);
  }
  return 0;
}
