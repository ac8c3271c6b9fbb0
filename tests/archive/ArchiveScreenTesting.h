// Pixel helpers for the archive screen tests: texts as the canvas draws them, regions, colours.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "canvas/Canvas.h"
#include "canvas/Font.h"
#include "canvas/Surface.h"

namespace archive_testing {

inline std::string Spaces(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

inline std::string DescribeColour(Colour c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// A text drawn opaquely on LightGrey in `colour`, as every screen writes its texts.
inline Surface TextImage(std::string_view text, Colour colour) {
  Surface image(TextWidth(text), FontCellHeight, White);
  Canvas dc(image);
  SetBkColor(dc, LightGrey);
  SetTextColor(dc, colour);
  TextOut(dc, 0, 0, text, static_cast<int>(text.size()));
  return image;
}

// Whether the cells of `text` at (x, y) of the surface hold exactly that text in that colour.
inline ::testing::AssertionResult ShowsText(const Surface& surface, int x, int y,
                                            std::string_view text, Colour colour) {
  const Surface expected = TextImage(text, colour);
  for (int dy = 0; dy < expected.Height(); ++dy)
    for (int dx = 0; dx < expected.Width(); ++dx)
      if (surface.At(x + dx, y + dy) != expected.At(dx, dy))
        return ::testing::AssertionFailure()
               << "\"" << text << "\" at (" << x << "," << y << "): pixel (" << x + dx << ","
               << y + dy << ") is " << DescribeColour(surface.At(x + dx, y + dy)) << ", expected "
               << DescribeColour(expected.At(dx, dy));
  return ::testing::AssertionSuccess();
}

// Pixels of one colour inside r.
inline int CountColour(const Surface& surface, Rect r, Colour colour) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += surface.At(x, y) == colour ? 1 : 0;
  return n;
}

// The bounding box of the pixels of one colour inside r (empty when there are none).
inline Rect ColourBounds(const Surface& surface, Rect r, Colour colour) {
  Rect box{r.right, r.bottom, r.left, r.top};
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (surface.At(x, y) == colour) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
  return box.Empty() ? Rect{} : box;
}

// Whether two surfaces are equal, naming the first difference.
inline ::testing::AssertionResult SamePixels(const Surface& a, const Surface& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height())
    return ::testing::AssertionFailure() << "sizes differ";
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.At(x, y) != b.At(x, y))
        return ::testing::AssertionFailure()
               << "first difference at (" << x << "," << y << "): " << DescribeColour(a.At(x, y))
               << " vs " << DescribeColour(b.At(x, y));
  return ::testing::AssertionSuccess();
}

}  // namespace archive_testing
