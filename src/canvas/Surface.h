// A raster image of RGB pixels: window client areas, the composed frame and bitmaps.
#pragma once

#include <cstddef>
#include <vector>

#include "canvas/Colour.h"

struct Point {
  int x = 0, y = 0;
  friend constexpr bool operator==(Point, Point) = default;
};

// Half-open rectangle: covers x in [left, right) and y in [top, bottom).
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  constexpr bool Empty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(Point p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  friend constexpr bool operator==(Rect, Rect) = default;
};

// Inline: every fill, line and text clips with it, often several times a call.
constexpr Rect Intersect(Rect a, Rect b) {
  const Rect r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
               a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
  return r.Empty() ? Rect{} : r;
}
Rect Union(Rect a, Rect b);  // the bounding box; an empty side is ignored

class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, Colour fill = White);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rect Bounds() const { return {0, 0, width_, height_}; }

  // Out-of-range reads give Black, out-of-range writes are dropped.
  Colour At(int x, int y) const;
  void Set(int x, int y, Colour c);
  void Fill(Colour c);
  void FillRect(Rect r, Colour c);
  // Every row of r becomes row[0] .. row[r.Width() - 1]: a band of columns drawn at once.
  void FillWithRow(Rect r, const Colour* row);
  // Every row of r becomes a copy of row from's pixels in r's columns (r within Bounds(), row
  // from on the surface and outside r's rows): a band of rows that are all alike, drawn once.
  void RepeatRow(int from, Rect r);
  // Copies all of src with its top-left at (x, y), clipped to this surface.
  void Blit(const Surface& src, int x, int y);
  // A fill of r that is owed rather than done: it is done before anything reads or writes the
  // surface, except that a FillRect leaves out what it covers itself and one that does not
  // reach the owed area leaves it owed; a fill of the owed colour inside it, and a FillWithRow,
  // do only the owed rows above their bottom. An erase that the paint after it covers whole
  // then costs nothing. A second owed fill settles the first unless it covers it.
  void OweFill(Rect r, Colour c);

  const std::vector<Colour>& Pixels() const {
    Settle();
    return pixels_;
  }
  // Row y (0 <= y < Height()), for drawing code that has already clipped to Bounds().
  Colour* Row(int y) {
    Settle();
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }
  const Colour* Row(int y) const {
    Settle();
    return pixels_.data() + static_cast<std::size_t>(y) * width_;
  }

 private:
  void Settle() const {
    if (!owed_.Empty()) SettleOwed();
  }
  void SettleOwed() const;
  // The owed pixels above r's bottom that r does not cover; below it they stay owed.
  void SettleAround(Rect r);
  void SettleAbove(int bottom);        // all the owed pixels above bottom
  void Paint(Rect r, Colour c) const;  // r lies within Bounds()

  int width_ = 0, height_ = 0;
  // Owed fills change no pixel anyone can see, so const readers may do them.
  mutable std::vector<Colour> pixels_;
  mutable Rect owed_;
  Colour owedColour_;
};
