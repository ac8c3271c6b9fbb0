// The program's bitmap font: 1-bit proportional glyphs in 16-pixel cells.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr int FontCellHeight = 16;

struct Glyph {
  std::uint8_t width;      // advance in pixels; the cell is width x 16
  std::uint16_t rows[16];  // bit (15 - x) of rows[y] is pixel (x, y)
};

inline constexpr int FontFirstChar = 32;
inline constexpr int FontLastChar = 126;

// Index c - FontFirstChar; defined in the generated FontGlyphs.cpp.
extern const Glyph FontGlyphTable[FontLastChar - FontFirstChar + 1];

// Glyph of a character; characters outside the table draw as '?'. Inline: text looks up every
// character twice, for its width and for its cell.
inline const Glyph& GlyphFor(char c) {
  const int code = static_cast<unsigned char>(c);
  if (code < FontFirstChar || code > FontLastChar) return FontGlyphTable['?' - FontFirstChar];
  return FontGlyphTable[code - FontFirstChar];
}

// Width in pixels of the first count characters of text.
int TextWidth(std::string_view text);
int TextWidth(std::string_view text, int count);
