// Glyph look-up and text measuring over the generated glyph table.
#include "canvas/Font.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "canvas/FontGlyphs.h"

const Glyph& GlyphFor(char c) {
  const int code = static_cast<unsigned char>(c);
  if (code < FontFirstChar || code > FontLastChar) return FontGlyphTable['?' - FontFirstChar];
  return FontGlyphTable[code - FontFirstChar];
}

namespace {

GlyphRuns RunsOf(const Glyph& glyph) {
  GlyphRuns g{};
  g.width = glyph.width;
  const int cell = std::min<int>(glyph.width, 16);  // bits past the advance are never drawn
  int n = 0;
  for (int y = 0; y < FontCellHeight; ++y) {
    g.first[y] = static_cast<std::uint8_t>(n);
    for (int x = 0; x < cell;) {
      if ((glyph.rows[y] & (0x8000u >> x)) == 0) {
        ++x;
        continue;
      }
      const int from = x;
      while (x < cell && (glyph.rows[y] & (0x8000u >> x)) != 0) ++x;
      g.runs[n++] = {static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(x - from)};
    }
  }
  g.first[FontCellHeight] = static_cast<std::uint8_t>(n);
  int top = 0, bottom = FontCellHeight;
  while (top < bottom && g.first[top] == g.first[top + 1]) ++top;
  while (bottom > top && g.first[bottom - 1] == g.first[bottom]) --bottom;
  g.inkTop = static_cast<std::uint8_t>(top);
  g.inkBottom = static_cast<std::uint8_t>(bottom);
  return g;
}

}  // namespace

const GlyphRuns& GlyphRunsFor(char c) {
  static const auto* const table = [] {
    auto* runs = new std::array<GlyphRuns, FontLastChar - FontFirstChar + 1>;
    for (std::size_t i = 0; i < runs->size(); ++i) (*runs)[i] = RunsOf(FontGlyphTable[i]);
    return runs;
  }();
  const int code = static_cast<unsigned char>(c);
  if (code < FontFirstChar || code > FontLastChar) return (*table)['?' - FontFirstChar];
  return (*table)[static_cast<std::size_t>(code - FontFirstChar)];
}

int TextWidth(std::string_view text) {
  int width = 0;
  for (char c : text) width += GlyphFor(c).width;
  return width;
}

int TextWidth(std::string_view text, int count) {
  const auto n = static_cast<std::size_t>(std::max(count, 0));
  return TextWidth(text.substr(0, std::min(n, text.size())));
}
