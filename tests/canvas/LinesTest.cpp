// Lines and rectangles drawn with pens: end points, widths, dots, outlines and fills.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Pixels.h"
#include "canvas/Canvas.h"

namespace {

// Draws lines, rectangles, column and row runs and paths onto surfaces filled with Sentinel, and
// compares the pixels with expected ones or with a slower way of drawing the same thing. The
// fixture keeps an untouched twin of its surface, and Drawn is the difference between the two,
// whatever colour was put there. Tests that loop over cases copy the twin back first; the canvas
// stays attached to the same surface object and draws on. The later tests use no fixture: they
// give a fast and a slow canvas equal surfaces, clips and origins and expect no difference.
class LinesTest : public ::testing::Test {
 protected:
  Surface surface{638, 440, Sentinel};
  const Surface blank{638, 440, Sentinel};
  // Built from surface, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  Canvas canvas{surface};

  PixelSet Drawn() const { return Changed(blank, surface); }
};

struct LineCase {
  const char* what;
  Point from, to;
  PixelSet pixels;
};

// The start point is drawn and the end point is not, in every direction: 10 to 20 gives the ten
// pixels 10 to 19, and 20 to 10 would give 20 to 11, not the same set.
TEST_F(LinesTest, OnePixelLinesLeaveOutTheirEndPoint) {
  const LineCase cases[] = {
      {"horizontal",
       {10, 10},
       {20, 10},
       {{10, 10},
        {11, 10},
        {12, 10},
        {13, 10},
        {14, 10},
        {15, 10},
        {16, 10},
        {17, 10},
        {18, 10},
        {19, 10}}},
      {"leftwards", {20, 10}, {16, 10}, {{20, 10}, {19, 10}, {18, 10}, {17, 10}}},
      {"vertical", {5, 5}, {5, 9}, {{5, 5}, {5, 6}, {5, 7}, {5, 8}}},
      {"upwards", {5, 9}, {5, 6}, {{5, 9}, {5, 8}, {5, 7}}},
      {"diagonal", {0, 0}, {4, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"anti-diagonal", {10, 3}, {6, 7}, {{10, 3}, {9, 4}, {8, 5}, {7, 6}}},
      // y follows x / 3 to the nearest row: 0, 0.33, 0.67, 1, 1.33, 1.67
      {"shallow", {0, 0}, {6, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
      {"steep", {0, 0}, {2, 6}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}}},
      {"single point", {7, 7}, {7, 7}, {}},
  };
  for (const auto& c : cases) {
    surface = blank;
    DrawLine(canvas, c.from.x, c.from.y, c.to.x, c.to.y, PS_SOLID, 1, Blue);
    // The first check finds pixels changed to any colour, the second only the blue ones; together
    // they rule out a stray pixel in another colour.
    EXPECT_EQ(Drawn(), c.pixels) << c.what;
    EXPECT_EQ(OfColour(surface, Blue), c.pixels) << c.what;
  }
}

// Every column (or row, for steep lines) of the path gets one pixel within half a pixel of the
// ideal line.
TEST_F(LinesTest, PathFollowsTheIdealLine) {
  // The first two entries are one segment in both directions, and the others mix steep, shallow
  // and nearly diagonal lines. None has equal ends, since the ideal position below divides by the
  // length along the longer axis.
  const Point ends[][2] = {{{3, 4}, {50, 17}},  {{50, 17}, {3, 4}},   {{100, 200}, {37, 180}},
                           {{5, 5}, {14, 60}},  {{60, 5}, {41, 100}}, {{0, 0}, {300, 299}},
                           {{9, 40}, {200, 39}}};
  for (const auto& e : ends) {
    surface = blank;
    const Point a = e[0], b = e[1];
    DrawLine(canvas, a.x, a.y, b.x, b.y, PS_SOLID, 1, Red);
    const PixelSet drawn = Drawn();
    // Steep lines advance a row at a time, others a column at a time; an exact diagonal counts as
    // not steep.
    const bool steep = std::abs(b.y - a.y) > std::abs(b.x - a.x);
    const int steps = steep ? std::abs(b.y - a.y) : std::abs(b.x - a.x);
    // One pixel per step with the end left out: (3,4) to (50,17) is 47 columns, so 47 pixels.
    ASSERT_EQ(static_cast<int>(drawn.size()), steps) << a << "-" << b;
    EXPECT_EQ(drawn.count({a.x, a.y}), 1u) << a << "-" << b;
    EXPECT_EQ(drawn.count({b.x, b.y}), 0u) << a << "-" << b;
    for (const auto& [x, y] : drawn) {
      // The ideal coordinate across the line at this pixel's place along it. For (3,4) to (50,17)
      // at x 26 it is 4 + 13 * 23 / 47 = 10.36, so row 10 passes and row 11, 0.64 away, fails.
      const double ideal = steep ? a.x + double(b.x - a.x) * (y - a.y) / (b.y - a.y)
                                 : a.y + double(b.y - a.y) * (x - a.x) / (b.x - a.x);
      EXPECT_LE(std::fabs((steep ? x : y) - ideal), 0.5)
          << a << "-" << b << " at " << x << "," << y;
    }
  }
}

// The corner (5,2) is left out by the first segment and drawn as the start of the second, so
// joined segments have neither a gap nor a point drawn twice. That matters to the dotted pen,
// which counts points.
TEST_F(LinesTest, LineToMovesTheCurrentPositionAndJoinsSegments) {
  Pen* pen = CreatePen(PS_SOLID, 1, Green);
  Pen* old = SelectObject(canvas, pen);
  MoveTo(canvas, 2, 2);
  LineTo(canvas, 5, 2);
  EXPECT_EQ(canvas.position, (Point{5, 2}));
  LineTo(canvas, 5, 4);
  // The old pen goes back before the new one is deleted, so that the canvas is not left with a
  // deleted pen selected.
  SelectObject(canvas, old);
  DeleteObject(pen);
  EXPECT_EQ(Drawn(), (PixelSet{{2, 2}, {3, 2}, {4, 2}, {5, 2}, {5, 3}}));
}

// Both ends are inclusive: width 4 covers rows 9, 10, 11 and 12.
struct WidthCase {
  int width;
  int first, last;  // rows (or columns) covered around 10
};

// An odd width spreads evenly; an even one has its extra row below the line, or its extra column
// to the right. The first row is 10 - (width - 1) / 2 in whole numbers: 9 for width 4, which then
// reaches 12.
TEST_F(LinesTest, WidePensAreCentredOnTheLine) {
  const WidthCase cases[] = {{1, 10, 10}, {2, 10, 11}, {3, 9, 11}, {4, 9, 12}, {5, 8, 12}};
  for (const auto& c : cases) {
    surface = blank;
    DrawLine(canvas, 30, 10, 60, 10, PS_SOLID, c.width, Maroon);
    // Read at column 45, in the middle of the line, where the shape of the pen's ends plays no
    // part.
    for (int y = 0; y < 20; ++y)
      EXPECT_EQ(surface.At(45, y) == Maroon, y >= c.first && y <= c.last)
          << "horizontal width " << c.width << " row " << y;
    // Limits how far the pen reaches past the end: with width 5 column 62 is still background, and
    // with width 1 the end point 60 itself is.
    EXPECT_EQ(surface.At(60 + c.width / 2, 10), Sentinel) << "width " << c.width;

    surface = blank;
    DrawLine(canvas, 10, 30, 10, 60, PS_SOLID, c.width, Maroon);
    for (int x = 0; x < 20; ++x)
      EXPECT_EQ(surface.At(x, 45) == Maroon, x >= c.first && x <= c.last)
          << "vertical width " << c.width << " column " << x;
  }
}

TEST_F(LinesTest, WidthThreeCoversThreeRowsAlongTheWholeLine) {
  DrawLine(canvas, 10, 10, 20, 10, PS_SOLID, 3, Red);
  // Looks at the path's own columns 10 to 19 only; what a wide pen adds beyond the two ends is
  // left open here.
  for (int x = 10; x < 20; ++x) {
    EXPECT_EQ(surface.At(x, 8), Sentinel) << x;
    for (int y = 9; y <= 11; ++y) EXPECT_EQ(surface.At(x, y), Red) << x << "," << y;
    EXPECT_EQ(surface.At(x, 12), Sentinel) << x;
  }
}

// The first point is set and the next skipped: of the eleven points 41 to 51 the six odd ones
// show.
TEST_F(LinesTest, DottedPenSetsEveryOtherPoint) {
  DrawLine(canvas, 41, 100, 52, 100, PS_DOT, 1, Magenta);
  EXPECT_EQ(Drawn(), (PixelSet{{41, 100}, {43, 100}, {45, 100}, {47, 100}, {49, 100}, {51, 100}}));
}

TEST_F(LinesTest, DottedPenIsOnePixelWideWhateverItsWidth) {
  DrawLine(canvas, 10, 10, 20, 10, PS_DOT, 3, Magenta);
  for (const auto& [x, y] : Drawn()) EXPECT_EQ(y, 10) << x;
  // Ten points, every other one set. A pen three pixels wide would also have touched rows 9 and
  // 11, which the loop above excludes.
  EXPECT_EQ(Drawn().size(), 5u);
}

// The first segment has an odd number of points, so the carried pattern is visible: point 3 is a
// gap and point 4 is set, where a pattern begun anew at the second LineTo would set 3 and 5.
TEST_F(LinesTest, DotPatternRunsOnAcrossLineToAndRestartsAtMoveTo) {
  Pen* pen = CreatePen(PS_DOT, 1, Magenta);
  Pen* old = SelectObject(canvas, pen);
  MoveTo(canvas, 0, 0);
  LineTo(canvas, 3, 0);  // points 0, 1, 2
  LineTo(canvas, 6, 0);  // points 3, 4, 5 continue the pattern
  MoveTo(canvas, 0, 5);
  LineTo(canvas, 3, 5);
  SelectObject(canvas, old);
  DeleteObject(pen);
  EXPECT_EQ(Drawn(), (PixelSet{{0, 0}, {2, 0}, {4, 0}, {0, 5}, {2, 5}}));
}

// Right and bottom are exclusive: (2,3,8,7) covers columns 2 to 7 and rows 3 to 6, 24 pixels. The
// outline takes 16 of them and the brush the 8 inside.
TEST_F(LinesTest, RectangleWithOnePixelPenCoversLeftToRightMinusOne) {
  Brush* brush = CreateSolidBrush(Yellow);
  Brush* old = SelectObject(canvas, brush);
  Rectangle(canvas, 2, 3, 8, 7);
  SelectObject(canvas, old);
  DeleteObject(brush);
  const PixelSet all = RectPixels({2, 3, 8, 7});
  EXPECT_EQ(Drawn(), all);
  EXPECT_EQ(OfColour(surface, Yellow), RectPixels({3, 4, 7, 6}));
  // The outline is what remains of the whole rectangle once the inside is taken away.
  PixelSet outline = all;
  for (const auto& p : RectPixels({3, 4, 7, 6})) outline.erase(p);
  EXPECT_EQ(OfColour(surface, Black), outline);  // the stock pen
}

TEST_F(LinesTest, RectangleFillsWithTheStockWhiteBrushOfAFreshCanvas) {
  Rectangle(canvas, 10, 10, 14, 14);
  EXPECT_EQ(OfColour(surface, White), RectPixels({11, 11, 13, 13}));
}

TEST_F(LinesTest, ThinAndEmptyRectangles) {
  // No width or no height means nothing at all is drawn, not even a line of outline.
  Rectangle(canvas, 5, 5, 5, 9);  // no width
  Rectangle(canvas, 5, 5, 9, 5);  // no height
  EXPECT_TRUE(Drawn().empty());
  Rectangle(canvas, 20, 5, 21, 9);  // one column: all outline
  EXPECT_EQ(OfColour(surface, Black), RectPixels({20, 5, 21, 9}));
  // Without this the black column drawn above would be counted with the single pixel below.
  surface = blank;
  Rectangle(canvas, 30, 30, 31, 31);
  EXPECT_EQ(OfColour(surface, Black), (PixelSet{{30, 30}}));
}

TEST_F(LinesTest, WidePenRectangleOutlineIsCentredOnTheOutlinePath) {
  Pen* pen = CreatePen(PS_SOLID, 3, Red);
  Pen* old = SelectObject(canvas, pen);
  Rectangle(canvas, 10, 10, 30, 20);  // outline path x 10..29, y 10..19
  SelectObject(canvas, old);
  DeleteObject(pen);
  // The pen adds one pixel on each side of the path: columns 9 to 30 and rows 9 to 20. It also
  // covers one inside, so the white fill begins at 12 and ends at column 27 and row 17.
  EXPECT_EQ(Drawn(), RectPixels({9, 9, 31, 21}));
  EXPECT_EQ(OfColour(surface, White), RectPixels({12, 12, 28, 18}));
}

}  // namespace

// Columns drawn at once against each pixel put with Plot, which honours the clip: on a canvas
// whose clip and origin cut through the runs, and on one that shows the whole surface.
TEST(FillColumnsTest, MatchesPlottingEachPixelOfEveryRun) {
  struct Case {
    const char* what;
    std::vector<ColumnRun> runs;
  };
  const Case cases[] = {
      {"inside", {{40, 50, 55, Blue}, {42, 50, 51, Red}}},
      {"cut by the top and the bottom of the clip", {{40, 5, 25, Blue}, {60, 190, 230, Red}}},
      {"left of, at and right of the clip's sides",
       {{19, 40, 60, Blue}, {20, 40, 60, Red}, {299, 40, 60, Blue}, {300, 40, 60, Red}}},
      {"off the surface", {{-30, 40, 60, Blue}, {40, -40, -12, Red}, {40, 500, 600, Blue}}},
      {"empty and reversed", {{40, 50, 50, Blue}, {41, 60, 50, Red}}},
      {"a later run over an earlier one", {{50, 30, 80, Blue}, {50, 40, 45, Red}}},
      // Runs over the same rows are put in a row at a time: each column is still the last
      // run's, and the clip still cuts every one of them.
      {"the same rows, a column twice", {{50, 30, 80, Blue}, {52, 30, 80, Red}, {50, 30, 80, Red}}},
      {"the same rows, cut by the clip",
       {{10, 5, 250, Blue}, {20, 5, 250, Red}, {150, 5, 250, Blue}, {300, 5, 250, Red}}},
      {"the same rows, off the surface", {{40, -40, -12, Red}, {41, -40, -12, Blue}}},
  };
  const Rect clip{20, 10, 300, 200};
  const Point origin{-10, 15};
  for (const auto& c : cases) {
    // The unclipped pass leaves the surface's own edges as the only limit.
    for (const bool clipped : {true, false}) {
      Surface drawn{638, 440, Sentinel}, reference{638, 440, Sentinel};
      const Rect cut = clipped ? clip : Rect{0, 0, 638, 440};
      const Point at = clipped ? origin : Point{0, 0};
      Canvas fast{drawn, cut, at}, slow{reference, cut, at};
      FillColumns(fast, c.runs);
      // Runs are plotted in list order, so a later run wins where two overlap. An empty or
      // reversed run such as 60 to 50 never enters the inner loop, so FillColumns must draw
      // nothing for it.
      for (const ColumnRun& run : c.runs)
        for (int y = run.top; y < run.bottom; ++y) slow.Plot(run.x, y, run.colour);
      EXPECT_EQ(Changed(reference, drawn), PixelSet{}) << c.what << (clipped ? ", clipped" : "");
    }
  }
}

// More runs over the same rows than the row-at-a-time path holds on the stack.
TEST(FillColumnsTest, ManyRunsOverTheSameRows) {
  Surface drawn{638, 440, Sentinel}, reference{638, 440, Sentinel};
  Canvas fast{drawn, {5, 0, 630, 400}, {2, 3}}, slow{reference, {5, 0, 630, 400}, {2, 3}};
  std::vector<ColumnRun> runs;
  // 700 different columns with the same 40 rows, more than the surface's 638 columns, so the last
  // ones also fall outside it. The colours alternate so that a column put in the wrong place
  // shows.
  for (int i = 0; i < 700; ++i) runs.push_back({i, 100, 140, i % 3 == 0 ? Blue : Red});
  FillColumns(fast, runs);
  for (const ColumnRun& run : runs)
    for (int y = run.top; y < run.bottom; ++y) slow.Plot(run.x, y, run.colour);
  EXPECT_EQ(Changed(reference, drawn), PixelSet{});
  // Two blank surfaces would also be equal; this makes sure something was drawn.
  EXPECT_FALSE(Changed(Surface{638, 440, Sentinel}, drawn).empty());
}

// A mark drawn as a column is what the one-pixel pen draws along the same path.
TEST(FillColumnsTest, IsTheOnePixelPenFromTopToBottom) {
  // A run's bottom row is left out just as a line's end point is, so the two agree without any
  // adjustment: 40 to 45 is rows 40 to 44 either way.
  Surface drawn{638, 440, Sentinel}, lined{638, 440, Sentinel};
  Canvas fast{drawn, {0, 0, 400, 300}, {3, 4}}, slow{lined, {0, 0, 400, 300}, {3, 4}};
  const std::vector<ColumnRun> runs{{8, 40, 45, Yellow}, {10, 296, 305, Purple}, {399, 0, 3, Red}};
  FillColumns(fast, runs);
  for (const ColumnRun& run : runs)
    DrawLine(slow, run.x, run.top, run.x, run.bottom, PS_SOLID, 1, run.colour);
  EXPECT_EQ(Changed(lined, drawn), PixelSet{});
  EXPECT_FALSE(Changed(Surface{638, 440, Sentinel}, drawn).empty());
}

// A run drawn as a row is what the one-pixel pen draws from its left to its right, wherever the
// clip, the origin and the surface's edges cut it.
TEST(FillRowsTest, IsTheOnePixelPenFromLeftToRight) {
  // Each run is row, left, right, colour. The last lies over the first, so in row 40 columns 36
  // and 37 end blue between purple 35 and 38; drawing them out of order would show.
  const std::vector<RowRun> runs{{40, 35, 39, Purple}, {41, 37, 39, Red},     {9, 30, 50, Blue},
                                 {10, 15, 25, Red},    {199, 290, 320, Blue}, {200, 40, 60, Red},
                                 {-3, 40, 60, Blue},   {50, -20, 5, Red},     {60, 50, 50, Blue},
                                 {61, 70, 60, Red},    {300, 600, 700, Blue}, {40, 36, 38, Blue}};
  for (const bool clipped : {true, false}) {
    Surface drawn{638, 440, Sentinel}, lined{638, 440, Sentinel};
    const Rect cut = clipped ? Rect{20, 10, 300, 200} : Rect{0, 0, 638, 440};
    const Point at = clipped ? Point{-10, 15} : Point{0, 0};
    Canvas fast{drawn, cut, at}, slow{lined, cut, at};
    FillRows(fast, runs);
    // Reversed runs are skipped because DrawLine would draw them leftwards: 70 to 60 would paint
    // 70 to 61, while a row run like that must draw nothing.
    for (const RowRun& run : runs)
      if (run.left < run.right)
        DrawLine(slow, run.left, run.y, run.right, run.y, PS_SOLID, 1, run.colour);
    EXPECT_EQ(Changed(lined, drawn), PixelSet{}) << (clipped ? "clipped" : "whole surface");
    EXPECT_FALSE(Changed(Surface{638, 440, Sentinel}, drawn).empty());
  }
}

// A path drawn at once is the same path drawn a segment at a time, for every pen and clip, and
// leaves the current position on its last point.
TEST(PolylineToTest, IsLineToOnEachPointInTurn) {
  struct Case {
    const char* what;
    Point from;
    std::vector<Point> points;
  };
  std::vector<Point> graph;  // a trend line: a step up of 4 or 5 rows on a hit, else down by 1
  // Kept as a fraction and cut to a whole row only for each point, so the height of a step varies:
  // from 222 to 217.8 goes up five rows, from 223.8 to 219.6 four.
  double y = 220;
  for (int i = 1; i <= 300; ++i) {
    y += i % 7 == 3 || i % 11 == 0 ? -4.2 : 1.0;
    graph.push_back({7 + i, static_cast<int>(std::trunc(y))});
  }
  const Case cases[] = {
      {"a graph across the clip's left side", {7, 220}, graph},
      {"steep, flat and long slants", {100, 100}, {{101, 90}, {140, 90}, {141, 120}, {200, 140}}},
      {"straight up and down, and no move", {50, 50}, {{50, 20}, {50, 20}, {50, 70}, {53, 71}}},
      {"ending straight down", {60, 60}, {{70, 65}, {70, 90}}},
      {"off the surface", {-40, -30}, {{-20, -2}, {30, 4}, {700, 500}}},
      {"going left somewhere", {300, 300}, {{320, 310}, {310, 330}, {330, 300}}},
  };
  // Wide pens of even and odd widths, the one-pixel pen and the dotted one, whose pattern has to
  // run on through all the points of a path.
  const PenShape pens[] = {{PS_SOLID, 4, Red},  {PS_SOLID, 2, Blue}, {PS_SOLID, 3, Red},
                           {PS_SOLID, 7, Blue}, {PS_SOLID, 1, Red},  {PS_DOT, 1, Blue}};
  for (const Case& c : cases) {
    for (const PenShape& shape : pens) {
      for (const bool clipped : {true, false}) {
        Surface drawn{638, 440, Sentinel}, reference{638, 440, Sentinel};
        const Rect cut = clipped ? Rect{20, 10, 300, 200} : Rect{0, 0, 638, 440};
        const Point at = clipped ? Point{-10, 15} : Point{0, 0};
        Canvas fast{drawn, cut, at}, slow{reference, cut, at};
        // Named objects, so both pens live until the end of the pass and cover all the drawing
        // below.
        const CallPen fastPen(fast, shape.style, shape.width, shape.colour);
        const CallPen slowPen(slow, shape.style, shape.width, shape.colour);
        MoveTo(fast, c.from.x, c.from.y);
        MoveTo(slow, c.from.x, c.from.y);
        PolylineTo(fast, c.points);
        for (const Point p : c.points) LineTo(slow, p.x, p.y);
        EXPECT_EQ(Changed(reference, drawn), PixelSet{})
            << c.what << ", width " << shape.width << (clipped ? ", clipped" : "");
        // The state left behind counts too: a LineTo that follows must start at the same point and
        // at the same place in the dot pattern. The last point exists because no case has an empty
        // list.
        EXPECT_EQ(fast.position, c.points.back());
        EXPECT_EQ(fast.dotPhase, slow.dotPhase);
      }
    }
  }
}
