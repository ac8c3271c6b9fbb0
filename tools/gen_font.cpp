// Generator of src/canvas/FontGlyphs.cpp: renders printable ASCII into 1-bit 16-pixel cells.
//
// Usage: gen_font [--font FILE.ttf] [--size PIXELS] [-o FontGlyphs.cpp]
// Run once by hand; its output is committed, so no machine needs FreeType or the font to build
// or draw. Hinted monochrome rendering (no anti-aliasing) gives the crisp look of an old bold
// system font. The cells share one baseline; advances stay proportional, with these exceptions,
// which the screens' fixed text positions and the menus rely on:
// - every digit gets the same advance, so that numbers line up in columns;
// - the space is exactly half a digit, so that two spaces stand for one missing digit: the menus
//   pad "  8" under "10" and "Past   78" under "Past 312", and these line up only so;
// - the operator signs + < = > lose their side bearings (advance = ink width): the hinter gives
//   them the box of a wide letter, and "Present->" at x 570 would then reach into the 3-pixel
//   frame at x 635, as "+ 9" at x 613 would on the trend scale;
// - W and w are drawn by hand.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kCellHeight = 16;
constexpr int kMaxWidth = 16;  // a glyph row is 16 bits
constexpr int kFirst = 32;
constexpr int kLast = 126;
constexpr int kDigitAdvance = 8;
// Half a digit: the padded menu texts line up, and "  0.5203" (two spaces, five digits, a point)
// fits the 55 pixels the regression screen gives it (52 px).
constexpr int kSpaceAdvance = kDigitAdvance / 2;
static_assert(kDigitAdvance % 2 == 0, "a space must be exactly half a digit");

bool IsTightSign(int c) {
  return c == '+' || c == '<' || c == '=' || c == '>';
}

const char* const kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";
constexpr int kDefaultSize = 13;

// One rendered character: ink bitmap plus its placement relative to the pen and the baseline.
struct Rendered {
  int advance = 0;
  int left = 0;  // ink column relative to the pen position
  int top = 0;   // ink rows above the baseline
  int width = 0, height = 0;
  std::vector<std::uint8_t> ink;  // width * height, 0 or 1
  bool At(int x, int y) const { return ink[static_cast<std::size_t>(y * width + x)] != 0; }
};

struct Cell {
  int width = 0;
  std::uint16_t rows[kCellHeight] = {};
};

[[noreturn]] void Fail(const std::string& what) {
  std::cerr << "gen_font: " << what << "\n";
  std::exit(1);
}

// Drops empty columns so that placement works on the visible ink only.
Rendered Trimmed(const Rendered& r) {
  int first = r.width, last = -1;
  for (int x = 0; x < r.width; ++x)
    for (int y = 0; y < r.height; ++y)
      if (r.At(x, y)) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  if (last < 0) {
    Rendered blank = r;
    blank.width = blank.height = 0;
    blank.ink.clear();
    return blank;
  }
  Rendered t = r;
  t.width = last - first + 1;
  t.left = r.left + first;
  t.ink.assign(static_cast<std::size_t>(t.width * t.height), 0);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < t.width; ++x)
      t.ink[static_cast<std::size_t>(y * t.width + x)] = r.At(x + first, y) ? 1 : 0;
  return t;
}

// Hand-drawn replacements for glyphs that the hinter renders lopsided at this size: the wide
// diagonals of W and w come out with uneven strokes. Drawn for the default font at the default
// size, with the same cap height and x-height. Rows run down from `top` rows above the
// baseline; the picture's width is the advance.
struct Override {
  int code;
  int top;
  std::vector<std::string> picture;
};

const std::vector<Override>& Overrides() {
  static const std::vector<Override> overrides = {
      {'W',
       9,
       {".##.......##.",  //
        ".##.......##.",  //
        ".##..###..##.",  //
        ".##..###..##.",  //
        ".##.##.##.##.",  //
        "..####.####..",  //
        "..###...###..",  //
        "..###...###..",  //
        "..##.....##.."}},
      {'w',
       7,
       {".##.....##.",  //
        ".##.###.##.",  //
        ".##.###.##.",  //
        ".####.####.",  //
        "..###.###..",  //
        "..##...##..",  //
        "..##...##.."}},
  };
  return overrides;
}

Rendered FromPicture(const Override& o) {
  Rendered r;
  r.width = static_cast<int>(o.picture[0].size());
  r.height = static_cast<int>(o.picture.size());
  r.advance = r.width;
  r.left = 0;
  r.top = o.top;
  r.ink.assign(static_cast<std::size_t>(r.width * r.height), 0);
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x)
      r.ink[static_cast<std::size_t>(y * r.width + x)] =
          o.picture[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#' ? 1 : 0;
  return Trimmed(r);
}

Rendered Render(FT_Face face, int code) {
  if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
    Fail("cannot load character " + std::to_string(code));
  FT_GlyphSlot slot = face->glyph;
  if (slot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO &&
      FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
    Fail("cannot render character " + std::to_string(code));
  const FT_Bitmap& bm = slot->bitmap;
  Rendered r;
  r.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  r.left = slot->bitmap_left;
  r.top = slot->bitmap_top;
  r.width = static_cast<int>(bm.width);
  r.height = static_cast<int>(bm.rows);
  r.ink.assign(static_cast<std::size_t>(r.width * r.height), 0);
  for (int y = 0; y < r.height; ++y) {
    const unsigned char* row = bm.buffer + y * bm.pitch;
    for (int x = 0; x < r.width; ++x)
      r.ink[static_cast<std::size_t>(y * r.width + x)] = (row[x >> 3] >> (7 - (x & 7))) & 1;
  }
  return Trimmed(r);
}

std::string CharLiteral(int c) {
  if (c == '\'') return "'\\''";
  if (c == '\\') return "'\\\\'";
  return std::string("'") + static_cast<char>(c) + "'";
}

}  // namespace

int main(int argc, char** argv) {
  std::string fontPath = kDefaultFont;
  int size = kDefaultSize;
  std::string outPath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--font" && i + 1 < argc) {
      fontPath = argv[++i];
    } else if (arg == "--size" && i + 1 < argc) {
      size = std::atoi(argv[++i]);
    } else if (arg == "-o" && i + 1 < argc) {
      outPath = argv[++i];
    } else {
      Fail("usage: gen_font [--font FILE.ttf] [--size PIXELS] [-o FontGlyphs.cpp]");
    }
  }

  FT_Library library;
  if (FT_Init_FreeType(&library) != 0) Fail("cannot start FreeType");

  FT_Face face;
  if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) Fail("cannot open " + fontPath);
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) Fail("cannot set the size");

  std::vector<Rendered> glyphs;
  for (int c = kFirst; c <= kLast; ++c) glyphs.push_back(Render(face, c));
  // The pictures are drawn for the default font and size only.
  if (fontPath == kDefaultFont && size == kDefaultSize)
    for (const Override& o : Overrides())
      glyphs[static_cast<std::size_t>(o.code - kFirst)] = FromPicture(o);

  // One baseline for all cells: the tallest ink must fit above it and the deepest below it.
  int ascent = 0, descent = 0;
  for (const Rendered& g : glyphs) {
    if (g.height == 0) continue;
    ascent = std::max(ascent, g.top);
    descent = std::max(descent, g.height - g.top);
  }
  if (ascent + descent > kCellHeight) Fail("the ink is taller than a cell; use a smaller size");
  // Spare rows are shared out with the larger half on top, as the leading of a system font:
  // this keeps the ink's middle near the middle of the cell, where chart ticks point.
  const int spare = kCellHeight - ascent - descent;
  const int baseline = ascent + (spare + 1) / 2;

  std::vector<Cell> cells;
  for (int c = kFirst; c <= kLast; ++c) {
    const Rendered& g = glyphs[static_cast<std::size_t>(c - kFirst)];
    Cell cell;
    int x0 = g.left;
    int width = g.advance;
    if (c == ' ') {
      width = kSpaceAdvance;
    } else if (c >= '0' && c <= '9') {
      // Same advance for every digit, ink centred in it.
      width = kDigitAdvance;
      x0 = (kDigitAdvance - g.width) / 2;
    } else if (IsTightSign(c) && g.width > 0) {
      x0 = 0;
      width = g.width;
    } else if (g.width > 0) {
      // Ink never leaves its own cell: the cells are painted opaquely one after another.
      x0 = std::max(x0, 0);
      width = std::max(width, x0 + g.width);
    }
    if (width > kMaxWidth || x0 + g.width > width)
      Fail("character " + std::to_string(c) + " does not fit its cell");
    cell.width = width;
    for (int y = 0; y < g.height; ++y) {
      const int row = baseline - g.top + y;
      for (int x = 0; x < g.width; ++x)
        if (g.At(x, y)) cell.rows[row] |= static_cast<std::uint16_t>(0x8000u >> (x0 + x));
    }
    cells.push_back(cell);
  }

  std::ostringstream out;
  out << "// Bitmap font glyphs, generated by tools/gen_font.cpp (do not edit; run the "
         "generator).\n";
  out << "// Regenerate from the source folder: <build>/tools/gen_font -o "
         "src/canvas/FontGlyphs.cpp\n";
  out << "// Source: " << face->family_name << " " << face->style_name << ", " << size
      << " px, hinted monochrome; baseline under row " << baseline - 1 << ".\n";
  out << "#include \"canvas/Font.h\"\n\n";
  out << "const Glyph FontGlyphTable[FontLastChar - FontFirstChar + 1] = {\n";
  for (int c = kFirst; c <= kLast; ++c) {
    const Cell& cell = cells[static_cast<std::size_t>(c - kFirst)];
    out << "    // " << CharLiteral(c) << "\n";
    out << "    {" << cell.width << ",\n     {\n";
    for (int y = 0; y < kCellHeight; ++y) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%04X", cell.rows[y]);
      std::string picture;
      for (int x = 0; x < cell.width; ++x) picture += (cell.rows[y] & (0x8000u >> x)) ? '#' : '.';
      out << "         " << hex << ",  // " << picture << "\n";
    }
    out << "     }},\n";
  }
  out << "};\n";

  FT_Done_Face(face);
  FT_Done_FreeType(library);

  if (outPath.empty()) {
    std::cout << out.str();
  } else {
    std::ofstream file(outPath, std::ios::binary);
    file << out.str();
    if (!file) Fail("cannot write " + outPath);
  }
  return 0;
}
