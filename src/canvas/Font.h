// The program's bitmap font: 1-bit proportional glyphs in 16-pixel cells.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr int FontCellHeight = 16;

struct Glyph {
  std::uint8_t width;      // advance in pixels; the cell is width x 16
  std::uint16_t rows[16];  // bit (15 - x) of rows[y] is pixel (x, y)
};

// Glyph of a character; characters outside the table draw as '?'.
const Glyph& GlyphFor(char c);

// Width in pixels of the first count characters of text.
int TextWidth(std::string_view text);
int TextWidth(std::string_view text, int count);
