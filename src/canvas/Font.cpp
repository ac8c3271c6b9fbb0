// Text measuring over the generated glyph table.
#include "canvas/Font.h"

#include <algorithm>

// Adds up glyph advances, counting characters outside the table as '?'.
int TextWidth(std::string_view text) {
  int width = 0;
  for (char c : text) width += GlyphFor(c).width;
  return width;
}

int TextWidth(std::string_view text, int count) {
  // Unclamped, a negative count would wrap to a huge size and measure the whole text.
  const auto n = static_cast<std::size_t>(std::max(count, 0));
  return TextWidth(text.substr(0, std::min(n, text.size())));
}
