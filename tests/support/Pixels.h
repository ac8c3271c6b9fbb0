// Pixel checks for the screen tests: texts as the canvas writes them, colour counts, comparisons.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "canvas/Canvas.h"
#include "canvas/Font.h"
#include "canvas/Surface.h"
#include "support/DescribeColour.h"

namespace pixels {

// A text drawn opaquely on LightGrey in `colour`, as the screens write their texts.
inline Surface TextImage(std::string_view text, Colour colour) {
  Surface image(TextWidth(text), FontCellHeight, White);
  Canvas dc(image);
  SetBkColor(dc, LightGrey);
  SetTextColor(dc, colour);
  TextOut(dc, 0, 0, text, static_cast<int>(text.size()));
  return image;
}

namespace detail {

// The first pixel, row by row, where the top `rows` rows of `image` placed at (x, y) differ from
// the surface, as "pixel (X,Y) is (r,g,b), expected (r,g,b)".
inline std::optional<std::string> FirstDifference(const Surface& surface, int x, int y,
                                                  const Surface& image, int rows) {
  for (int dy = 0; dy < rows; ++dy)
    for (int dx = 0; dx < image.Width(); ++dx)
      if (surface.At(x + dx, y + dy) != image.At(dx, dy))
        return "pixel (" + std::to_string(x + dx) + "," + std::to_string(y + dy) + ") is " +
               Describe(surface.At(x + dx, y + dy)) + ", expected " + Describe(image.At(dx, dy));
  return std::nullopt;
}

}  // namespace detail

// Whether `image` stands with its top-left corner at (x, y) of the surface.
inline ::testing::AssertionResult ShowsImage(const Surface& surface, int x, int y,
                                             const Surface& image) {
  if (const auto difference = detail::FirstDifference(surface, x, y, image, image.Height()))
    return ::testing::AssertionFailure() << *difference;
  return ::testing::AssertionSuccess();
}

// Whether the character cells of `text` at (x, y) hold exactly that text, opaque on LightGrey,
// in `colour`, cell for cell as TextOut draws it. rows limits the check to the cells' top rows
// (a later text may cover the rest).
inline ::testing::AssertionResult ShowsText(const Surface& surface, int x, int y,
                                            std::string_view text, Colour colour,
                                            int rows = FontCellHeight) {
  if (const auto difference = detail::FirstDifference(surface, x, y, TextImage(text, colour), rows))
    return ::testing::AssertionFailure()
           << "\"" << text << "\" at (" << x << "," << y << "): " << *difference;
  return ::testing::AssertionSuccess();
}

// Whether two surfaces are equal, naming the first difference.
inline ::testing::AssertionResult SamePixels(const Surface& a, const Surface& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height())
    return ::testing::AssertionFailure() << "sizes differ";
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.At(x, y) != b.At(x, y))
        return ::testing::AssertionFailure()
               << "first difference at (" << x << "," << y << "): " << Describe(a.At(x, y))
               << " vs " << Describe(b.At(x, y));
  return ::testing::AssertionSuccess();
}

// Pixels of one colour inside r (right and bottom excluded, as for every Rect).
inline int CountColour(const Surface& surface, Rect r, Colour colour) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += surface.At(x, y) == colour ? 1 : 0;
  return n;
}

// Pixels of one colour in the rectangle from (x1, y1) to (x2, y2), both ends included.
inline int CountColour(const Surface& surface, int x1, int y1, int x2, int y2, Colour colour) {
  return CountColour(surface, Rect{x1, y1, x2 + 1, y2 + 1}, colour);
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

}  // namespace pixels
