// Pen drawing: MoveTo/LineTo with Bresenham lines, and outlined, filled rectangles.
//
// Pen conventions: a pen of width w stamps a w x w square on every point of the ideal (one-pixel
// Bresenham) path, covering offsets -(w-1)/2 .. w/2 in x and in y, so odd widths sit centred on
// the path and an even width puts its extra pixel to the right and below. Ends are square and
// reach (w-1)/2 .. w/2 beyond the drawn points. A dotted pen is always one pixel wide and sets
// every other point of the path, starting with the first point after MoveTo; the pattern runs on
// across consecutive LineTo calls.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "canvas/Canvas.h"

namespace {

// Puts the current pen on one point of the ideal path.
void Stamp(Canvas& canvas, int x, int y) {
  const Pen& pen = *canvas.pen;
  if (pen.style == PS_DOT) {
    if (canvas.dotPhase++ % 2 == 0) canvas.Plot(x, y, pen.colour);
    return;
  }
  const int w = std::max(pen.width, 1);
  if (w == 1) {
    canvas.Plot(x, y, pen.colour);
    return;
  }
  const int lo = -(w - 1) / 2;
  canvas.FillRect({x + lo, y + lo, x + lo + w, y + lo + w}, pen.colour);
}

// Bresenham from (x0, y0) towards (x1, y1), leaving out (x1, y1) itself.
void Segment(Canvas& canvas, int x0, int y0, int x1, int y1) {
  // Frames, panels and grid lines run along an axis: there the squares a solid pen stamps on
  // the points make up one rectangle, filled at once.
  if ((x0 == x1) != (y0 == y1) && canvas.pen->style != PS_DOT) {
    const int w = std::max(canvas.pen->width, 1);
    const int lo = -(w - 1) / 2;
    // The points drawn: from the start up to the one before the end.
    const int left = x0 < x1 ? x0 : (x0 > x1 ? x1 + 1 : x0);
    const int right = x0 < x1 ? x1 - 1 : x0;
    const int top = y0 < y1 ? y0 : (y0 > y1 ? y1 + 1 : y0);
    const int bottom = y0 < y1 ? y1 - 1 : y0;
    canvas.FillRect({left + lo, top + lo, right + lo + w, bottom + lo + w}, canvas.pen->colour);
    return;
  }
  // Dotted guides along an axis: every other point of the run, the clip worked out once.
  if ((x0 == x1) != (y0 == y1) && canvas.pen->style == PS_DOT) {
    Surface& pixels = canvas.Pixels();
    const Point o = canvas.origin;
    const Rect visible =
        Intersect(canvas.clip, {-o.x, -o.y, pixels.Width() - o.x, pixels.Height() - o.y});
    const int step = x0 != x1 ? (x0 < x1 ? 1 : -1) : (y0 < y1 ? 1 : -1);
    const int count = x0 != x1 ? std::abs(x1 - x0) : std::abs(y1 - y0);
    const int first = canvas.dotPhase % 2 == 0 ? 0 : 1;  // the first point of the run drawn
    for (int i = first; i < count; i += 2) {
      const int x = x0 != x1 ? x0 + i * step : x0, y = x0 != x1 ? y0 : y0 + i * step;
      if (visible.Contains({x, y})) pixels.Row(y + o.y)[x + o.x] = canvas.pen->colour;
    }
    canvas.dotPhase += count;
    return;
  }
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  int x = x0, y = y0;
  // One-pixel and dotted pens (chart lines, guides) set single points: the clip and the surface
  // are intersected once for the whole line rather than at every point.
  const Pen& pen = *canvas.pen;
  const bool single = pen.style == PS_DOT || pen.width <= 1;
  Surface& pixels = canvas.Pixels();
  const Point o = canvas.origin;
  const Rect visible =
      Intersect(canvas.clip, {-o.x, -o.y, pixels.Width() - o.x, pixels.Height() - o.y});
  while (x != x1 || y != y1) {
    if (!single) {
      Stamp(canvas, x, y);
    } else if ((pen.style != PS_DOT || canvas.dotPhase++ % 2 == 0) && visible.Contains({x, y})) {
      pixels.Row(y + o.y)[x + o.x] = pen.colour;
    }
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
}

}  // namespace

void MoveTo(Canvas& canvas, int x, int y) {
  canvas.position = {x, y};
  canvas.dotPhase = 0;
}

void LineTo(Canvas& canvas, int x, int y) {
  Segment(canvas, canvas.position.x, canvas.position.y, x, y);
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
  if (r == left && b == top) {
    Stamp(canvas, left, top);
  } else {
    Segment(canvas, left, top, r, top);
    Segment(canvas, r, top, r, b);
    Segment(canvas, r, b, left, b);
    Segment(canvas, left, b, left, top);
  }
  canvas.dotPhase = phase;  // a rectangle is not part of the current line path
}
