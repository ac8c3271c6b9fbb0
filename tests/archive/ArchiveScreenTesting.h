// Helpers of the archive screen tests beside the shared pixel checks: padding, colour bounds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

#include "canvas/Surface.h"

namespace archive_testing {

inline std::string Spaces(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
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

}  // namespace archive_testing
