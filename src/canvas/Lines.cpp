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
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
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

// A pen wider than a pixel along a slanted path. The path is cut into lines across its minor
// axis (the rows of a shallow path, the columns of a steep one); the squares stamped on the
// points of one such line cover one span of each line they reach, and since the path moves one
// way along both axes, the union on an output line is the span from the first to the last of the
// w path lines that reach it. Each output line is then filled once, clipped once.
void WideLine(Canvas& canvas, const PenShape& pen, int x0, int y0, int x1, int y1) {
  const int w = pen.width, lo = -(w - 1) / 2;
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  const bool steep = -dy > dx;
  // a: the coordinate across the spans (y of a shallow path, x of a steep one); b: along them.
  const int a0 = steep ? x0 : y0, sa = steep ? sx : sy, sb = steep ? sy : sx;
  const int lines = (steep ? dx : -dy) + 1;
  // Per path line k (a = a0 + k * sa): the b of its first and last points, in path order.
  struct Ends {
    int first, last;
  };
  constexpr int Held = 64;
  Ends held[Held];  // written before read, below: no need to clear it
  std::vector<Ends> more;
  if (lines > Held) more.resize(static_cast<std::size_t>(lines));
  Ends* const span = lines > Held ? more.data() : held;
  // The Bresenham walk steps along b at every point, and across to path line k + 1 at point
  // ceil(major * (2k + 1) / (2 * minor)): each path line's first and last point follow from
  // that, with no walk over the points (a trend line is 600 of them and a handful of lines).
  const std::int64_t major = steep ? -dy : dx, minor = steep ? dx : -dy;
  const int b0 = steep ? y0 : x0;
  int reached = -1;  // the last path line that has points
  std::int64_t from = 0;
  for (int k = 0; k < lines && from < major; ++k) {
    const std::int64_t to = std::min((major * (2 * k + 1) + 2 * minor - 1) / (2 * minor), major);
    span[k] = {b0 + static_cast<int>(from) * sb, b0 + static_cast<int>(to - 1) * sb};
    reached = k;
    from = to;
  }
  Target t(canvas);
  if (t.visible.Empty()) return;
  const int count = reached + 1;  // path lines 0 .. reached were reached, one after the other
  const int aLow = std::min(a0, a0 + reached * sa) + lo,
            aHigh = std::max(a0, a0 + reached * sa) + lo + w;
  const int vaLow = steep ? t.visible.left : t.visible.top;
  const int vaHigh = steep ? t.visible.right : t.visible.bottom;
  const int vbLow = steep ? t.visible.top : t.visible.left;
  const int vbHigh = steep ? t.visible.bottom : t.visible.right;
  const std::ptrdiff_t width = t.pixels.Width();
  // A copy the compiler can keep in a register: the pixels written could alias the pen.
  const Colour colour = pen.colour;
  for (int a = std::max(aLow, vaLow); a < std::min(aHigh, vaHigh); ++a) {
    // Path lines whose squares reach output line a: a - lo - w + 1 .. a - lo, as k.
    int kFrom = (a - lo - w + 1 - a0) * sa, kTo = (a - lo - a0) * sa;
    if (kFrom > kTo) std::swap(kFrom, kTo);
    kFrom = std::max(kFrom, 0);
    kTo = std::min(kTo, count - 1);
    if (kFrom > kTo) continue;
    // Along b the path runs by sb: its least b is at the first or the last of those lines.
    const int bLeast = sb > 0 ? span[kFrom].first : span[kTo].last;
    const int bMost = sb > 0 ? span[kTo].last : span[kFrom].first;
    const int from = std::max(bLeast + lo, vbLow), to = std::min(bMost + lo + w, vbHigh);
    if (from >= to) continue;
    if (!steep) {
      Colour* const row = t.At(from, a);
      std::fill(row, row + (to - from), colour);
    } else {
      Colour* const top = t.At(a, from);
      for (int i = 0; i < to - from; ++i) top[i * width] = colour;
    }
  }
}

// Bresenham from (x0, y0) towards (x1, y1), leaving out (x1, y1) itself.
void Segment(Canvas& canvas, const PenShape& pen, int x0, int y0, int x1, int y1) {
  const bool dotted = pen.style == PS_DOT;
  const bool axis = (x0 == x1) != (y0 == y1);
  // Frames, panels and grid lines run along an axis: there the squares a solid pen stamps on
  // the points make up one rectangle, filled at once.
  if (axis && !dotted && pen.width <= 1) {
    // One pixel wide: the row or column of the points drawn, clipped once and written
    // straight into the rows (grid lines, ticks and Patterns' 1,560 marks).
    Target t(canvas);
    const Rect points{std::min(x0, x1 + (x0 > x1)), std::min(y0, y1 + (y0 > y1)),
                      std::max(x0 + 1, x1 + (x0 > x1)), std::max(y0 + 1, y1 + (y0 > y1))};
    const Rect r = Intersect(points, t.visible);
    if (r.Empty()) return;
    Colour* const first = t.At(r.left, r.top);
    const Colour colour = pen.colour;  // kept in a register, as in WideLine
    if (r.Height() == 1) {
      std::fill_n(first, r.Width(), colour);
    } else {
      const std::ptrdiff_t stride = t.pixels.Width();
      for (int i = 0; i < r.Height(); ++i) first[i * stride] = colour;
    }
    return;
  }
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

PenShape ShapeOf(const Pen& pen) {
  return {pen.style, pen.width, pen.colour};
}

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

// The squares of a wide pen on the points of the whole path, instead of segment by segment:
// where the path never goes left, the points within a pen's width of an output column follow
// one another along it, one row apart at most, so that column is one run, from the least of
// their rows to the most. Segment by segment, the pixels around every joint went in again.
std::optional<std::vector<ColumnRun>> WidePathRuns(Point start, std::span<const Point> points,
                                                   const PenShape& pen) {
  bool forward = true;
  for (std::size_t i = 0; i < points.size() && forward; ++i)
    forward = points[i].x >= (i == 0 ? start.x : points[i - 1].x);
  constexpr int MostColumns = 1 << 16;  // a path this long across is drawn segment by segment
  const long span =
      forward && !points.empty() ? static_cast<long>(points.back().x) - start.x + 1 : 0;
  if (pen.style != PS_SOLID || pen.width <= 1 || !forward || span > MostColumns || span == 0)
    return std::nullopt;
  // The rows of the path's points in each of its columns; least > most where it has none.
  struct Reach {
    int least = std::numeric_limits<int>::max(), most = std::numeric_limits<int>::min();
  };
  std::vector<Reach> reach(static_cast<std::size_t>(span));
  Point at = start;
  Reach column;  // of the column the path is in, which it leaves for good when it steps right
  std::size_t left = 0;
  for (const Point p : points) {
    // Bresenham as the segments draw it, leaving out p.
    const int dx = p.x - at.x, dy = -std::abs(p.y - at.y), sy = at.y < p.y ? 1 : -1;
    int err = dx + dy;
    int x = at.x, y = at.y;
    while (x != p.x || y != p.y) {
      column.least = std::min(column.least, y);
      column.most = std::max(column.most, y);
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        ++x;
        reach[left++] = column;
        column = Reach{};
      }
      if (e2 <= dx) {
        err += dx;
        y += sy;
      }
    }
    at = p;
  }
  reach[left] = column;  // the last column, which the path ends in
  const int w = pen.width, lo = -(w - 1) / 2;
  std::vector<ColumnRun> runs;
  runs.reserve(reach.size() + static_cast<std::size_t>(w));
  for (long c = lo; c < span + lo + w - 1; ++c) {
    // Path columns whose squares reach output column start.x + c: c - lo - w + 1 .. c - lo.
    Reach r;
    for (long k = std::max(c - lo - w + 1, 0L); k <= std::min(c - lo, span - 1); ++k) {
      r.least = std::min(r.least, reach[static_cast<std::size_t>(k)].least);
      r.most = std::max(r.most, reach[static_cast<std::size_t>(k)].most);
    }
    if (r.least <= r.most)
      runs.push_back({start.x + static_cast<int>(c), r.least + lo, r.most + lo + w, pen.colour});
  }
  return runs;
}

void PolylineTo(Canvas& canvas, std::span<const Point> points) {
  if (points.empty()) return;
  const PenShape pen = ShapeOf(*canvas.pen);
  const std::optional<std::vector<ColumnRun>> runs = WidePathRuns(canvas.position, points, pen);
  if (!runs) {
    for (const Point p : points) LineTo(canvas, p.x, p.y, pen);
    return;
  }
  canvas.position = points.back();
  FillColumns(canvas, *runs);
}

void FillColumns(Canvas& canvas, std::span<const ColumnRun> runs) {
  Target t(canvas);
  const Rect v = t.visible;
  if (v.Empty()) return;
  const std::ptrdiff_t stride = t.pixels.Width();
  // The surface's first row once (it settles an owed fill), then plain offsets from it.
  Colour* const surface = t.pixels.Row(0);
  // Columns over the same rows (a scale's ticks, the marks of one band) go a row at a time:
  // going down a column, every pixel is a cache line of its own.
  const bool sameRows = std::all_of(runs.begin(), runs.end(), [&](const ColumnRun& run) {
    return run.top == runs.front().top && run.bottom == runs.front().bottom;
  });
  if (sameRows && runs.size() > 1) {
    const int top = std::max(runs.front().top, v.top);
    const int bottom = std::min(runs.front().bottom, v.bottom);
    if (top >= bottom) return;
    struct Mark {
      std::ptrdiff_t x;
      Colour colour;
    };
    constexpr std::size_t Held = 512;
    Mark held[Held];
    std::vector<Mark> more;
    if (runs.size() > Held) more.resize(runs.size());
    Mark* const marks = runs.size() > Held ? more.data() : held;
    std::size_t count = 0;
    for (const ColumnRun& run : runs)
      if (run.x >= v.left && run.x < v.right) marks[count++] = {run.x + t.origin.x, run.colour};
    for (int y = top; y < bottom; ++y) {
      Colour* const row = surface + static_cast<std::ptrdiff_t>(y + t.origin.y) * stride;
      for (std::size_t i = 0; i < count; ++i) row[marks[i].x] = marks[i].colour;
    }
    return;
  }
  for (const ColumnRun& run : runs) {
    if (run.x < v.left || run.x >= v.right) continue;
    const int top = std::max(run.top, v.top), bottom = std::min(run.bottom, v.bottom);
    if (top >= bottom) continue;
    Colour* const first =
        surface + (static_cast<std::ptrdiff_t>(top + t.origin.y) * stride + (run.x + t.origin.x));
    for (int i = 0; i < bottom - top; ++i) first[i * stride] = run.colour;
  }
}

void FillRows(Canvas& canvas, std::span<const RowRun> runs) {
  Target t(canvas);
  const Rect v = t.visible;
  if (v.Empty()) return;
  const std::ptrdiff_t stride = t.pixels.Width();
  Colour* const surface = t.pixels.Row(0);
  for (const RowRun& run : runs) {
    if (run.y < v.top || run.y >= v.bottom) continue;
    const int left = std::max(run.left, v.left), right = std::min(run.right, v.right);
    if (left >= right) continue;
    std::fill_n(
        surface + (static_cast<std::ptrdiff_t>(run.y + t.origin.y) * stride + (left + t.origin.x)),
        right - left, run.colour);
  }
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
