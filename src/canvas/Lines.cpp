// Pen drawing: MoveTo/LineTo with Bresenham lines, and outlined, filled rectangles.
//
// Pen conventions: a pen of width w stamps a w x w square on every point of the ideal (one-pixel
// Bresenham) path, covering offsets -(w-1)/2 .. w/2 in x and in y, so odd widths sit centred on
// the path and an even width puts its extra pixel to the right and below. Ends are square and
// reach (w-1)/2 .. w/2 beyond the drawn points. A dotted pen is always one pixel wide and sets
// every other point of the path, starting with the first point after MoveTo; the pattern runs on
// across consecutive LineTo calls.
//
// Nothing here stamps point by point: the pixels a line covers are worked out per row or per
// column, clipped once, and written straight into the surface's rows.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <utility>
#include <vector>

#include "canvas/Canvas.h"

namespace {

// Where a canvas's pixels are: the surface rows, and its clip as a rectangle of the surface.
struct Target {
  Surface& pixels;
  Point origin;
  Rect visible;  // canvas coordinates that are both inside the clip and on the surface

  explicit Target(Canvas& canvas)
      : pixels(canvas.Pixels()),
        origin(canvas.origin),
        visible(Intersect(canvas.clip, {-origin.x, -origin.y, pixels.Width() - origin.x,
                                        pixels.Height() - origin.y})) {}
  // Canvas point (x, y), which must be visible.
  Colour* At(int x, int y) { return pixels.Row(y + origin.y) + (x + origin.x); }
};

// The steps i in [0, count) for which a + i * step lies in [lo, hi) (step is 1 or -1), as a
// half-open range [from, to); empty when from >= to.
std::pair<int, int> StepsInside(int a, int step, int count, int lo, int hi) {
  int from = step > 0 ? lo - a : a - (hi - 1);
  int to = step > 0 ? hi - a : a - lo + 1;
  return {std::max(from, 0), std::min(to, count)};
}

// A dotted run along an axis from (x0, y0), count points in direction (dx, dy), of which the
// points first, first + 2, ... are set.
void DottedRun(Canvas& canvas, Colour colour, int x0, int y0, int dx, int dy, int count,
               int first) {
  Target t(canvas);
  if (t.visible.Empty()) return;
  // Along x the row is fixed and must be visible; along y the column.
  auto [from, to] = dx != 0 ? StepsInside(x0, dx, count, t.visible.left, t.visible.right)
                            : StepsInside(y0, dy, count, t.visible.top, t.visible.bottom);
  const bool across = dx != 0 ? (y0 >= t.visible.top && y0 < t.visible.bottom)
                              : (x0 >= t.visible.left && x0 < t.visible.right);
  if (!across) return;
  if (from < first) from = first;
  if ((from - first) % 2 != 0) ++from;
  if (from >= to) return;
  const std::ptrdiff_t stride =
      2 * (dx != 0 ? dx : static_cast<std::ptrdiff_t>(dy) * t.pixels.Width());
  Colour* const p = t.At(x0 + from * dx, y0 + from * dy);
  const int points = (to - from + 1) / 2;
  for (int k = 0; k < points; ++k) p[k * stride] = colour;
}

// One-pixel Bresenham from (x0, y0) towards (x1, y1), leaving out (x1, y1); a dotted pen sets
// every other point, counting on from canvas.dotPhase.
void ThinLine(Canvas& canvas, const PenShape& pen, int x0, int y0, int x1, int y1) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  const int points = std::max(dx, -dy);
  Target t(canvas);
  const bool dotted = pen.style == PS_DOT;
  // A line whose box lies inside the visible part needs no test per point.
  const Rect box{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1};
  const bool inside = Intersect(box, t.visible) == box;
  if (t.visible.Empty() || (!inside && Intersect(box, t.visible).Empty())) {
    if (dotted) canvas.dotPhase += points;
    return;
  }
  Colour* const base = t.pixels.Row(0);
  const std::ptrdiff_t width = t.pixels.Width();
  const auto at = [&](int x, int y) {
    return base + static_cast<std::ptrdiff_t>(y + t.origin.y) * width + (x + t.origin.x);
  };
  int phase = canvas.dotPhase;
  int err = dx + dy;
  int x = x0, y = y0;
  while (x != x1 || y != y1) {
    if ((!dotted || phase++ % 2 == 0) && (inside || t.visible.Contains({x, y})))
      *at(x, y) = pen.colour;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  if (dotted) canvas.dotPhase = phase;
}

// A pen wider than a pixel along a slanted path: the squares stamped on the points of one path
// row cover one run of each row they reach, and the rows of the path follow each other, so every
// surface row the line touches gets one span: the union of the squares on it, filled once.
void WideLine(Canvas& canvas, const PenShape& pen, int x0, int y0, int x1, int y1) {
  const int w = pen.width, lo = -(w - 1) / 2;
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  // The path's rows run from y0 to y1 by sy; for each, the least and greatest x of its points.
  thread_local std::vector<std::pair<int, int>> span;
  span.assign(static_cast<std::size_t>(-dy) + 1, {0, -1});
  int err = dx + dy;
  int x = x0, y = y0;
  int rows = 0;
  while (x != x1 || y != y1) {
    auto& s = span[static_cast<std::size_t>((y - y0) * sy)];
    if (s.second < s.first) s = {x, x};
    s = {std::min(s.first, x), std::max(s.second, x)};
    rows = (y - y0) * sy + 1;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  if (rows == 0) return;
  Target t(canvas);
  if (t.visible.Empty()) return;
  // Path row k is surface row ky = y0 + k * sy; its square covers rows ky + lo .. ky + lo + w - 1.
  const int top = std::min(y0, y0 + (rows - 1) * sy) + lo;
  const int bottom = std::max(y0, y0 + (rows - 1) * sy) + lo + w;
  for (int row = std::max(top, t.visible.top); row < std::min(bottom, t.visible.bottom); ++row) {
    int left = 0, right = -1;
    for (int py = row - lo - w + 1; py <= row - lo; ++py) {
      const int k = (py - y0) * sy;
      if (k < 0 || k >= rows) continue;
      const auto& s = span[static_cast<std::size_t>(k)];
      if (right < left) {
        left = s.first;
        right = s.second;
      } else {
        left = std::min(left, s.first);
        right = std::max(right, s.second);
      }
    }
    if (right < left) continue;
    const int from = std::max(left + lo, t.visible.left);
    const int to = std::min(right + lo + w, t.visible.right);
    if (from < to) std::fill(t.At(from, row), t.At(from, row) + (to - from), pen.colour);
  }
}

// Bresenham from (x0, y0) towards (x1, y1), leaving out (x1, y1) itself.
void Segment(Canvas& canvas, const PenShape& pen, int x0, int y0, int x1, int y1) {
  const bool dotted = pen.style == PS_DOT;
  const bool axis = (x0 == x1) != (y0 == y1);
  // Frames, panels and grid lines run along an axis: there the squares a solid pen stamps on
  // the points make up one rectangle, filled at once.
  if (axis && !dotted) {
    const int w = std::max(pen.width, 1);
    const int lo = -(w - 1) / 2;
    // The points drawn: from the start up to the one before the end.
    const int left = x0 < x1 ? x0 : (x0 > x1 ? x1 + 1 : x0);
    const int right = x0 < x1 ? x1 - 1 : x0;
    const int top = y0 < y1 ? y0 : (y0 > y1 ? y1 + 1 : y0);
    const int bottom = y0 < y1 ? y1 - 1 : y0;
    canvas.FillRect({left + lo, top + lo, right + lo + w, bottom + lo + w}, pen.colour);
    return;
  }
  // Dotted guides along an axis: every other point of the run.
  if (axis) {
    const int count = x0 != x1 ? std::abs(x1 - x0) : std::abs(y1 - y0);
    const int dx = x0 < x1 ? 1 : (x0 > x1 ? -1 : 0), dy = y0 < y1 ? 1 : (y0 > y1 ? -1 : 0);
    DottedRun(canvas, pen.colour, x0, y0, dx, dy, count, canvas.dotPhase % 2 == 0 ? 0 : 1);
    canvas.dotPhase += count;
    return;
  }
  if (x0 == x1 && y0 == y1) return;
  if (dotted || pen.width <= 1)
    ThinLine(canvas, pen, x0, y0, x1, y1);
  else
    WideLine(canvas, pen, x0, y0, x1, y1);
}

PenShape ShapeOf(const Pen& pen) { return {pen.style, pen.width, pen.colour}; }

// Puts the current pen on one point.
void Stamp(Canvas& canvas, int x, int y) {
  const Pen& pen = *canvas.pen;
  if (pen.style == PS_DOT) {
    if (canvas.dotPhase++ % 2 == 0) canvas.Plot(x, y, pen.colour);
    return;
  }
  const int w = std::max(pen.width, 1);
  const int lo = -(w - 1) / 2;
  canvas.FillRect({x + lo, y + lo, x + lo + w, y + lo + w}, pen.colour);
}

}  // namespace

void MoveTo(Canvas& canvas, int x, int y) {
  canvas.position = {x, y};
  canvas.dotPhase = 0;
}

void LineTo(Canvas& canvas, int x, int y) {
  Segment(canvas, ShapeOf(*canvas.pen), canvas.position.x, canvas.position.y, x, y);
  canvas.position = {x, y};
}

void LineTo(Canvas& canvas, int x, int y, const PenShape& pen) {
  Segment(canvas, pen, canvas.position.x, canvas.position.y, x, y);
  canvas.position = {x, y};
}

// The outline is the closed path through the corner pixels (left, top) and (right-1, bottom-1),
// drawn with the pen conventions above; the brush fills the pixels strictly inside that path.
void Rectangle(Canvas& canvas, int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  if (right - left < 1 || bottom - top < 1) return;
  canvas.FillRect({left + 1, top + 1, right - 1, bottom - 1}, canvas.brush->colour);
  const int r = right - 1, b = bottom - 1;
  const int phase = canvas.dotPhase;
  canvas.dotPhase = 0;
  const PenShape pen = ShapeOf(*canvas.pen);
  if (r == left && b == top) {
    Stamp(canvas, left, top);
  } else {
    Segment(canvas, pen, left, top, r, top);
    Segment(canvas, pen, r, top, r, b);
    Segment(canvas, pen, r, b, left, b);
    Segment(canvas, pen, left, b, left, top);
  }
  canvas.dotPhase = phase;  // a rectangle is not part of the current line path
}
