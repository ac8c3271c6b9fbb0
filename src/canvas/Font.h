// The program's bitmap font: 1-bit proportional glyphs in 16-pixel cells.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr int FontCellHeight = 16;

struct Glyph {
  std::uint8_t width;          // advance in pixels; the cell is width x 16
  std::uint16_t rows[16];      // bit (15 - x) of rows[y] is pixel (x, y)
};

// Glyph of a character; characters outside the table draw as '?'.
const Glyph& GlyphFor(char c);

// A glyph's ink as runs of set pixels, row by row, made from the glyph table when first asked
// for: text then writes a few runs per row instead of testing every pixel.
struct GlyphRuns {
  struct Run {
    std::uint8_t from, length;  // pixels from .. from + length - 1 of the row, all inside the cell
  };
  std::uint8_t width;
  std::uint8_t inkTop, inkBottom;           // the rows with ink are inkTop .. inkBottom - 1
  std::uint8_t first[FontCellHeight + 1];  // row y's runs are runs[first[y] .. first[y + 1])
  Run runs[FontCellHeight * 8];            // 16 bits hold at most 8 runs a row
};
const GlyphRuns& GlyphRunsFor(char c);
// Width in pixels of the first count characters of text.
int TextWidth(std::string_view text);
int TextWidth(std::string_view text, int count);
