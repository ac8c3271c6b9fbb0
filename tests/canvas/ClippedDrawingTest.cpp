// Fills, axis-aligned lines, text and bitmap copies that run past the clip or off the surface
// set exactly the pixels that plotting them point by point sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Pixels.h"
#include "canvas/Canvas.h"
#include "canvas/Font.h"

namespace {

constexpr int W = 48, H = 36;

// Where a canvas may stand on its surface: inside, across the edges, partly off the surface.
struct Placement {
  const char* name;
  Rect clip;
  Point origin;
};

const Placement Placements[] = {
    {"whole surface", {0, 0, W, H}, {0, 0}},
    {"small clip", {7, 5, 29, 21}, {0, 0}},
    {"clip wider than the surface", {-20, -20, W + 20, H + 20}, {0, 0}},
    {"origin shifted right and down", {-50, -50, 100, 100}, {9, 6}},
    {"origin shifted left and up", {-50, -50, 100, 100}, {-9, -6}},
    {"shifted and clipped", {3, 2, 25, 19}, {-4, 5}},
};

// A ground with a pattern, so that a write of the wrong pixel shows.
Surface Ground() {
  Surface s(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) s.Set(x, y, (x + y) % 3 ? LightGrey : Grey);
  return s;
}

void ExpectSame(const Surface& reference, const Surface& drawn, const Placement& p,
                const char* what) {
  EXPECT_EQ(Changed(reference, drawn), PixelSet{}) << what << ", " << p.name;
}

TEST(ClippedDrawing, FillRectOfEveryWidth) {
  const Rect rects[] = {{-5, -5, 3, 4},
                        {2, 3, 3, 40},
                        {10, 8, 24, 9},
                        {6, 4, 40, 30},
                        {-10, 12, 60, 14},
                        {30, -3, 47, 50},
                        {44, 33, 60, 60},
                        {0, 0, W, H},
                        // 1 to 7 pixels wide, each width its own row loop
                        {4, 1, 6, 30},
                        {9, -2, 12, 20},
                        {14, 3, 18, 40},
                        {20, 6, 25, 7},
                        {27, 0, 33, 36},
                        {35, 9, 42, 33},
                        {46, 2, 53, 30},
                        // 8 to 16 pixels wide: two blocks of eight that overlap
                        {1, 2, 9, 33},
                        {3, 4, 12, 9},
                        {-4, 7, 8, 30},
                        {17, 0, 32, 36},
                        {30, 11, 46, 20},
                        {38, 5, 55, 26},
                        // whole rows of the surface, one block; and none at all
                        {0, 5, W, 9},
                        {-3, 30, W + 3, 50},
                        {5, 5, 5, 9},
                        {9, 5, 5, 9},
                        {5, 9, 9, 5}};
  for (const Placement& p : Placements)
    for (const Rect r : rects) {
      Surface reference = Ground(), drawn = Ground();
      Canvas ref(reference, p.clip, p.origin), dc(drawn, p.clip, p.origin);
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) ref.Plot(x, y, Red);
      dc.FillRect(r, Red);
      ExpectSame(reference, drawn, p, "FillRect");
    }
  // The same rectangles filled with one row of pixels on every line.
  for (const Placement& p : Placements)
    for (const Rect r : rects) {
      std::vector<Colour> row(static_cast<std::size_t>(std::max(r.Width(), 0)));
      for (std::size_t i = 0; i < row.size(); ++i)
        row[i] = i % 3 == 0 ? Red : (i % 3 == 1 ? Blue : Navy);
      Surface reference = Ground(), drawn = Ground();
      Canvas ref(reference, p.clip, p.origin), dc(drawn, p.clip, p.origin);
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
          ref.Plot(x, y, row[static_cast<std::size_t>(x - r.left)]);
      FillWithRow(dc, r, row);
      ExpectSame(reference, drawn, p, "FillWithRow");
    }
}

// A band drawn on its first row and copied down: each row below the first that the clip shows
// becomes the first row's pixels, as they stand on the surface, shown by the clip or not. Rows
// as wide as the surface go as blocks of up to eight rows: the heights end inside a block, on
// its end and past it.
TEST(ClippedDrawing, RepeatFirstRowCopiesTheFirstRowOntoTheRowsBelowIt) {
  const Rect rects[] = {{0, 2, W, 3},      {0, 2, W, 4},        {0, 1, W, 10},      {0, 0, W, 9},
                        {0, 0, W, 17},     {0, 3, W, H},        {-5, 5, W + 5, 30}, {4, 6, 30, 20},
                        {10, -4, 20, 12},  {30, 20, 60, 50},    {5, 5, 5, 20},      {5, 9, 20, 9},
                        {-9, -12, 60, 50}, {0, H - 1, W, H + 9}};
  for (const Placement& p : Placements)
    for (const Rect r : rects) {
      Surface reference = Ground(), drawn = Ground();
      Canvas ref(reference, p.clip, p.origin), dc(drawn, p.clip, p.origin);
      const int from = r.top + p.origin.y;
      if (from >= 0 && from < H)
        for (int y = r.top + 1; y < r.bottom; ++y)
          for (int x = r.left; x < r.right; ++x) {
            const int sx = x + p.origin.x;
            if (sx >= 0 && sx < W) ref.Plot(x, y, reference.At(sx, from));
          }
      RepeatFirstRow(dc, r);
      SCOPED_TRACE(testing::Message()
                   << r.left << "," << r.top << "," << r.right << "," << r.bottom);
      ExpectSame(reference, drawn, p, "RepeatFirstRow");
    }
}

// Along an axis a solid pen of width w stamps a w x w square, offsets -(w-1)/2 .. w/2, on every
// point from the start up to the one before the end.
TEST(ClippedDrawing, AxisLinesAreTheirPensSquaresOnEveryPoint) {
  struct Line {
    int x0, y0, x1, y1;
  };
  const Line lines[] = {{2, 3, 30, 3},    {30, 10, 2, 10},  {5, 2, 5, 33},
                        {20, 33, 20, 1},  {-8, 0, 60, 0},   {47, -5, 47, 40},
                        {12, 12, 13, 12}, {12, 12, 12, 11}, {9, 9, 9, 9}};
  for (const Placement& p : Placements)
    for (const Line& l : lines)
      for (int width : {1, 2, 3, 4, 5}) {
        Surface reference = Ground(), drawn = Ground();
        Canvas ref(reference, p.clip, p.origin), dc(drawn, p.clip, p.origin);
        const int lo = -(width - 1) / 2;
        const int sx = l.x1 > l.x0 ? 1 : (l.x1 < l.x0 ? -1 : 0);
        const int sy = l.y1 > l.y0 ? 1 : (l.y1 < l.y0 ? -1 : 0);
        for (int x = l.x0, y = l.y0; x != l.x1 || y != l.y1; x += sx, y += sy)
          for (int dy = lo; dy < lo + width; ++dy)
            for (int dx = lo; dx < lo + width; ++dx) ref.Plot(x + dx, y + dy, Blue);
        DrawLine(dc, l.x0, l.y0, l.x1, l.y1, PS_SOLID, width, Blue);
        ExpectSame(reference, drawn, p, "DrawLine");
      }
}

// A one-pixel or dotted line cut by the clip or the surface's edge sets exactly the pixels of
// the same line drawn whole that fall inside the clip and on the surface.
TEST(ClippedDrawing, SinglePixelLinesKeepTheirVisiblePoints) {
  struct Line {
    int x0, y0, x1, y1;
  };
  const Line lines[] = {{-6, -4, 50, 30}, {40, 2, 3, 33},   {5, 30, 44, -9},
                        {-3, 17, 60, 18}, {20, -8, 21, 45}, {2, 3, 30, 3}};
  constexpr int Margin = 64;  // the whole drawing's surface reaches this far past every edge
  for (const Placement& p : Placements)
    for (const Line& l : lines)
      for (int style : {PS_SOLID, PS_DOT}) {
        Surface whole(W + 2 * Margin, H + 2 * Margin, Sentinel);
        Canvas all(whole, {-1000, -1000, 1000, 1000}, {p.origin.x + Margin, p.origin.y + Margin});
        DrawLine(all, l.x0, l.y0, l.x1, l.y1, style, 1, Green);
        Surface reference = Ground(), drawn = Ground();
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < W; ++x) {
            const Colour c = whole.At(x + Margin, y + Margin);
            if (c != Sentinel && p.clip.Contains({x - p.origin.x, y - p.origin.y}))
              reference.Set(x, y, c);
          }
        Canvas dc(drawn, p.clip, p.origin);
        DrawLine(dc, l.x0, l.y0, l.x1, l.y1, style, 1, Green);
        ExpectSame(reference, drawn, p, style == PS_DOT ? "dotted line" : "solid line");
      }
}

// The plain form of a pen's path, point by point: Bresenham from (x0, y0) up to the point before
// (x1, y1); a dotted pen plots the points whose place in the pattern, counted on from phase, is
// even; any other pen stamps its w x w square (at least one pixel) on every point.
int PlotPath(Canvas& dc, int x0, int y0, int x1, int y1, int style, int width, Colour c,
             int phase) {
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  const int w = style == PS_DOT ? 1 : std::max(width, 1), lo = -(w - 1) / 2;
  int err = dx + dy;
  for (int x = x0, y = y0; x != x1 || y != y1;) {
    if (style != PS_DOT || phase++ % 2 == 0)
      for (int j = lo; j < lo + w; ++j)
        for (int i = lo; i < lo + w; ++i) dc.Plot(x + i, y + j, c);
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
  return phase;
}

// Slanted lines of every pen width, shallow and steep, in all four directions, across the clip
// and off the surface: the spans a wide pen fills are the union of its squares.
TEST(ClippedDrawing, SlantedLinesAreTheirPensSquaresOnEveryPoint) {
  struct Line {
    int x0, y0, x1, y1;
  };
  const Line lines[] = {{2, 3, 30, 9},    {30, 9, 2, 3},    {4, 30, 40, 25},  {40, 25, 4, 30},
                        {6, 2, 10, 33},   {10, 33, 6, 2},   {20, 2, 17, 34},  {17, 34, 20, 2},
                        {3, 3, 30, 30},   {30, 3, 3, 30},   {-9, -7, 60, 44}, {55, -4, -6, 40},
                        {12, 12, 13, 13}, {12, 12, 11, 14}, {44, 1, 47, 90},  {-30, 20, 80, 22},
                        {5, 5, 6, 4},     {0, 35, 100, -60}};
  for (const Placement& p : Placements)
    for (const Line& l : lines)
      for (int width : {-3, 0, 1, 2, 3, 4, 5, 7}) {
        Surface reference = Ground(), drawn = Ground();
        Canvas ref(reference, p.clip, p.origin), dc(drawn, p.clip, p.origin);
        PlotPath(ref, l.x0, l.y0, l.x1, l.y1, PS_SOLID, width, Blue, 0);
        DrawLine(dc, l.x0, l.y0, l.x1, l.y1, PS_SOLID, width, Blue);
        ExpectSame(reference, drawn, p, ("width " + std::to_string(width)).c_str());
      }
}

// Every slope up to 40 pixels each way, with pens of two and three pixels: which point of a wide
// line starts each row or column is worked out, not walked.
TEST(ClippedDrawing, WideLinesOfEverySlopeAreTheirPensSquaresOnEveryPoint) {
  const Placement& whole = Placements[0];
  for (int dx = -40; dx <= 40; ++dx)
    for (int dy = -40; dy <= 40; ++dy)
      for (int width : {2, 3}) {
        if (dx == 0 || dy == 0) continue;  // along an axis a line is a rectangle
        Surface reference = Ground(), drawn = Ground();
        Canvas ref(reference, whole.clip, whole.origin), dc(drawn, whole.clip, whole.origin);
        const int x0 = W / 2 - dx / 2, y0 = H / 2 - dy / 2;
        PlotPath(ref, x0, y0, x0 + dx, y0 + dy, PS_SOLID, width, Blue, 0);
        DrawLine(dc, x0, y0, x0 + dx, y0 + dy, PS_SOLID, width, Blue);
        if (Changed(reference, drawn) != PixelSet{}) {
          ADD_FAILURE() << "dx " << dx << ", dy " << dy << ", width " << width;
          return;
        }
      }
}

// A dotted path of several segments, along the axes and slanted, each segment starting at an
// odd or even place of the pattern, cut by the clip and the surface's edges.
TEST(ClippedDrawing, DottedPathsKeepTheirPhaseAcrossSegments) {
  const std::vector<std::vector<Point>> paths = {
      {{2, 4}, {9, 4}, {9, 20}, {30, 20}, {30, 2}, {3, 2}},
      {{-5, 10}, {50, 10}, {50, 11}, {-7, 11}},
      {{40, -6}, {40, 45}, {41, 45}, {41, -9}},
      {{3, 5}, {4, 5}, {20, 17}, {20, 30}, {2, 33}, {47, 35}},
      {{10, 10}, {10, 10}, {13, 10}, {13, 13}, {10, 13}, {10, 10}},
      {{-20, -3}, {70, 50}, {-4, 45}, {47, 0}},
  };
  for (const Placement& p : Placements)
    for (const auto& path : paths) {
      Surface reference = Ground(), drawn = Ground();
      Canvas ref(reference, p.clip, p.origin), dc(drawn, p.clip, p.origin);
      Pen* dotted = CreatePen(PS_DOT, 1, Magenta);
      Pen* previous = SelectObject(dc, dotted);
      MoveTo(dc, path[0].x, path[0].y);
      int phase = 0;
      for (std::size_t i = 1; i < path.size(); ++i) {
        phase = PlotPath(ref, path[i - 1].x, path[i - 1].y, path[i].x, path[i].y, PS_DOT, 1,
                         Magenta, phase);
        LineTo(dc, path[i].x, path[i].y);
        EXPECT_EQ(dc.dotPhase, phase) << "after segment " << i << ", " << p.name;
      }
      SelectObject(dc, previous);
      DeleteObject(dotted);
      ExpectSame(reference, drawn, p, "dotted path");
    }
}

// Wide and narrow glyphs, cut by the clip and the surface on every side; the narrow ones last
// in the box, where eight pixels at a time would run past it.
TEST(ClippedDrawing, TextCellsCutByTheClipKeepTheirVisiblePixels) {
  // Both ways of putting the cells in: AVX-512's lane masks (where this processor has them) and
  // the blocks from the byte-mask table.
  std::string every;
  for (int c = FontFirstChar; c <= FontLastChar; ++c) every += static_cast<char>(c);
  for (const bool lanes : {true, false}) {
    if (lanes && !LaneMaskTextAvailable()) continue;
    const bool before = UseLaneMaskText(lanes);
    SCOPED_TRACE(lanes ? "lane masks" : "byte-mask blocks");
    // The last ones end in the surface's bottom-right corner, where the pixels after a cell's
    // last block are the end of the surface.
    const Point starts[] = {{-13, -7},
                            {4, 3},
                            {20, 25},
                            {30, 12},
                            {-3, 30},
                            {11, 0},
                            {17, 20},
                            {W - 5, H - FontCellHeight},
                            {W - 11, H - FontCellHeight},
                            {W - 3, H - 9}};
    for (const std::string_view text :
         {std::string_view("Ag 7%W"), std::string_view("Wil.,'1i"), std::string_view("i"),
          std::string_view("WWWW"), std::string_view("8 "), std::string_view(every)})
      for (const Placement& p : Placements)
        for (const Point at : starts) {
          Surface reference = Ground(), drawn = Ground();
          Canvas ref(reference, p.clip, p.origin), dc(drawn, p.clip, p.origin);
          int x = at.x;
          for (const char c : text) {
            const Glyph& g = GlyphFor(c);
            for (int row = 0; row < FontCellHeight; ++row)
              for (int col = 0; col < g.width; ++col)
                ref.Plot(x + col, at.y + row, (g.rows[row] & (0x8000u >> col)) ? Navy : Yellow);
            x += g.width;
          }
          SetTextColor(dc, Navy);
          SetBkColor(dc, Yellow);
          TextOut(dc, at.x, at.y, text, static_cast<int>(text.size()));
          ExpectSame(reference, drawn, p, ("TextOut \"" + std::string(text) + "\"").c_str());
        }
    UseLaneMaskText(before);
  }
}

// Source pixels that the source does not have leave their destination pixels alone.
TEST(ClippedDrawing, BitBltCopiesWhatTheSourceHasIntoWhatTheClipShows) {
  Surface picture(13, 9);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 13; ++x)
      picture.Set(x, y, {static_cast<std::uint8_t>(20 * x), static_cast<std::uint8_t>(25 * y), 7});
  struct Copy {
    int x, y, w, h, sx, sy;
  };
  const Copy copies[] = {{5, 4, 13, 9, 0, 0},      {-6, -3, 13, 9, 0, 0}, {40, 30, 13, 9, 0, 0},
                         {10, 10, 20, 20, -4, -2}, {2, 2, 5, 4, 8, 6},    {0, 0, 1, 1, 12, 8}};
  for (const Placement& p : Placements)
    for (const Copy& c : copies) {
      Surface reference = Ground(), drawn = Ground();
      Canvas ref(reference, p.clip, p.origin), dc(drawn, p.clip, p.origin);
      for (int j = 0; j < c.h; ++j)
        for (int i = 0; i < c.w; ++i)
          if (picture.Bounds().Contains({c.sx + i, c.sy + j}))
            ref.Plot(c.x + i, c.y + j, picture.At(c.sx + i, c.sy + j));
      auto* bitmap = new Bitmap(picture);
      Canvas* memory = CreateCompatibleDC(dc);
      SelectObject(*memory, bitmap);
      BitBlt(dc, c.x, c.y, c.w, c.h, *memory, c.sx, c.sy);
      SelectObject(*memory, static_cast<Bitmap*>(nullptr));
      DeleteDC(memory);
      DeleteObject(bitmap);
      ExpectSame(reference, drawn, p, "BitBlt");
    }
}

// Within one surface the copy reads the whole source before it writes, in every direction.
TEST(ClippedDrawing, BitBltWithinOneSurfaceReadsBeforeItWrites) {
  const Point shifts[] = {{3, 2}, {-3, -2}, {5, -4}, {-5, 4}, {0, 1}, {1, 0}};
  for (const Point d : shifts) {
    const Surface before = Ground();
    Surface drawn = before;
    Canvas dc(drawn);
    BitBlt(dc, 10 + d.x, 8 + d.y, 20, 15, dc, 10, 8);
    Surface reference = before;
    for (int j = 0; j < 15; ++j)
      for (int i = 0; i < 20; ++i)
        reference.Set(10 + d.x + i, 8 + d.y + j, before.At(10 + i, 8 + j));
    EXPECT_EQ(Changed(reference, drawn), PixelSet{}) << "shift " << d;
  }
}

}  // namespace
