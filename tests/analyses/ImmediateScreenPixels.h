// Pixel helpers for the screens that redraw at once: texts as the canvas draws them, comparisons.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "canvas/Canvas.h"
#include "canvas/Font.h"
#include "canvas/Surface.h"

namespace screen_pixels {

inline std::string Describe(Colour c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// A text drawn opaquely on LightGrey in `colour`, as the screens write their texts.
inline Surface TextImage(std::string_view text, Colour colour) {
  Surface image(TextWidth(text), FontCellHeight, White);
  Canvas dc(image);
  SetBkColor(dc, LightGrey);
  SetTextColor(dc, colour);
  TextOut(dc, 0, 0, text, static_cast<int>(text.size()));
  return image;
}

// Whether `image` stands with its top-left corner at (x, y) of the surface.
inline ::testing::AssertionResult ShowsImage(const Surface& surface, int x, int y,
                                             const Surface& image) {
  for (int dy = 0; dy < image.Height(); ++dy)
    for (int dx = 0; dx < image.Width(); ++dx)
      if (surface.At(x + dx, y + dy) != image.At(dx, dy))
        return ::testing::AssertionFailure()
               << "pixel (" << x + dx << "," << y + dy << ") is "
               << Describe(surface.At(x + dx, y + dy)) << ", expected "
               << Describe(image.At(dx, dy));
  return ::testing::AssertionSuccess();
}

// Whether the cells of `text` at (x, y) hold exactly that text in that colour.
inline ::testing::AssertionResult ShowsText(const Surface& surface, int x, int y,
                                            std::string_view text, Colour colour) {
  ::testing::AssertionResult r = ShowsImage(surface, x, y, TextImage(text, colour));
  if (!r) return ::testing::AssertionFailure() << "\"" << text << "\" at (" << x << "," << y
                                               << "): " << r.message();
  return r;
}

// Whether two surfaces are equal, naming the first difference.
inline ::testing::AssertionResult SamePixels(const Surface& a, const Surface& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height())
    return ::testing::AssertionFailure() << "sizes differ";
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.At(x, y) != b.At(x, y))
        return ::testing::AssertionFailure() << "first difference at (" << x << "," << y
                                             << "): " << Describe(a.At(x, y)) << " vs "
                                             << Describe(b.At(x, y));
  return ::testing::AssertionSuccess();
}

// Pixels of one colour inside r.
inline int CountColour(const Surface& surface, Rect r, Colour colour) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += surface.At(x, y) == colour ? 1 : 0;
  return n;
}

}  // namespace screen_pixels
