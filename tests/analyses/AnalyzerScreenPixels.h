// Pixel helpers for the analysis screen tests: texts as the canvas writes them, colour regions.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "canvas/Canvas.h"
#include "canvas/Font.h"
#include "canvas/Surface.h"

namespace screen_pixels {

inline std::string Describe(Colour c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Whether the character cells of `text` at (x, y) hold exactly that text, opaque on LightGrey,
// in `colour`. rows limits the check to the cells' top rows (a later text may cover the rest).
inline ::testing::AssertionResult ShowsText(const Surface& surface, int x, int y,
                                            std::string_view text, Colour colour,
                                            int rows = FontCellHeight) {
  Surface expected(TextWidth(text), FontCellHeight, White);
  Canvas dc(expected);
  SetBkColor(dc, LightGrey);
  SetTextColor(dc, colour);
  TextOut(dc, 0, 0, text, static_cast<int>(text.size()));
  for (int dy = 0; dy < rows; ++dy)
    for (int dx = 0; dx < expected.Width(); ++dx)
      if (surface.At(x + dx, y + dy) != expected.At(dx, dy))
        return ::testing::AssertionFailure()
               << "\"" << text << "\" at (" << x << "," << y << "): pixel (" << x + dx << ","
               << y + dy << ") is " << Describe(surface.At(x + dx, y + dy)) << ", expected "
               << Describe(expected.At(dx, dy));
  return ::testing::AssertionSuccess();
}

// Whether every pixel of r is `colour`.
inline ::testing::AssertionResult AllOf(const Surface& surface, Rect r, Colour colour) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (surface.At(x, y) != colour)
        return ::testing::AssertionFailure()
               << "pixel (" << x << "," << y << ") is " << Describe(surface.At(x, y))
               << ", expected " << Describe(colour);
  return ::testing::AssertionSuccess();
}

}  // namespace screen_pixels
