// Pixel-reading helpers shared by the canvas tests.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <utility>

#include "canvas/Surface.h"

inline std::ostream& operator<<(std::ostream& out, Colour c) {
  return out << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
}

inline std::ostream& operator<<(std::ostream& out, Point p) {
  return out << "(" << p.x << "," << p.y << ")";
}

using PixelSet = std::set<std::pair<int, int>>;  // (x, y)

// The pixels that differ between two surfaces of the same size.
inline PixelSet Changed(const Surface& before, const Surface& after) {
  PixelSet changed;
  for (int y = 0; y < after.Height(); ++y)
    for (int x = 0; x < after.Width(); ++x)
      if (before.At(x, y) != after.At(x, y)) changed.insert({x, y});
  return changed;
}

// The pixels of one colour.
inline PixelSet OfColour(const Surface& s, Colour c) {
  PixelSet found;
  for (int y = 0; y < s.Height(); ++y)
    for (int x = 0; x < s.Width(); ++x)
      if (s.At(x, y) == c) found.insert({x, y});
  return found;
}

inline PixelSet RectPixels(Rect r) {
  PixelSet pixels;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) pixels.insert({x, y});
  return pixels;
}

// A background that no drawing in these tests uses, so every change shows.
inline constexpr Colour Sentinel{10, 20, 30};
