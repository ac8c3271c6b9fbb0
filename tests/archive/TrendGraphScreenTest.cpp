// The Trend Graph on the running program: buttons, span and date texts, scale, and the red line.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "archive/ArchiveScreenTesting.h"
#include "archive/DateSelection.h"
#include "archive/TrendGraphAnalysis.h"
#include "framework/Button.h"
#include "framework/Dialog.h"
#include "resources/DialogResources.h"
#include "support/Golden.h"
#include "support/Pixels.h"
#include "support/ProgramFixture.h"

namespace {

using archive_testing::ColourBounds;
using pixels::CountColour;
using pixels::SamePixels;
using pixels::ShowsText;

// Inside the red border of the screen's panel.
constexpr Rect Plot{3, 3, 635, 437};

using PixelSet = std::set<std::pair<int, int>>;

// Points are surface coordinates, and the scan stays within Plot because the panel's own border is
// Red too, as at (1,1) and (637,439); those pixels would otherwise count as part of the line.
PixelSet RedIn(const Surface& s) {
  PixelSet red;
  for (int y = Plot.top; y < Plot.bottom; ++y)
    for (int x = Plot.left; x < Plot.right; ++x)
      if (s.At(x, y) == Red) red.insert({x, y});
  return red;
}

// What a red pen four pixels wide leaves along the polyline from (7,220).
PixelSet RedLine(const std::vector<Point>& points) {
  // The ground may be any colour but Red, and the surface must cover Plot, since RedIn reads each
  // pixel of it.
  Surface s(638, 440, LightGrey);
  Canvas dc(s);
  Pen* pen = CreatePen(PS_SOLID, 4, Red);
  Pen* previous = SelectObject(dc, pen);
  MoveTo(dc, 7, 220);
  for (Point p : points) LineTo(dc, p.x, p.y);
  // The pen is taken out of the canvas before it is deleted, so the canvas never holds a deleted
  // pen.
  SelectObject(dc, previous);
  DeleteObject(pen);
  return RedIn(s);
}

class TrendGraphScreenTest : public ProgramTest {
 protected:
  // Steps run in the order given, between opening the selection with 1007 and the graph with 1020.
  // The id alone decides how a step is sent: below 1021 it is a menu choice, otherwise a button
  // press.
  void OpenGraph(const std::vector<int>& steps) {
    Press(1007);
    for (int id : steps) {
      if (id >= 1021) {
        Press(id);  // a step button
      } else {
        Choose(id);  // Go Back / Go Forward
      }
    }
    Press(1020);
  }
  const Surface& Kept() { return *desktop().TopClient(); }
};

TEST_F(TrendGraphScreenTest, OpensOverTheGraphSelectionWithItsThreeButtons) {
  OpenGraph({});
  EXPECT_EQ(desktop().Title(), "Trend Graph");
  TWindow* graph = desktop().TopWindow();
  // Order counts here, as the loop compares by position. Each button starts at the column where
  // the one before it ends: 215, then 423.
  const std::vector<std::pair<int, Rect>> expected = {
      {1015, {7, 394, 215, 424}}, {1016, {215, 394, 423, 424}}, {1017, {423, 394, 632, 424}}};
  const std::vector<std::string> captions = {"Number DN", "Number UP", "Exit"};
  // An assertion that stops the test, because the loop below would index past the end if there
  // were fewer buttons.
  ASSERT_EQ(graph->Buttons().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(graph->Buttons()[i]->Id(), expected[i].first);
    EXPECT_EQ(graph->Buttons()[i]->Caption(), captions[i]);
    EXPECT_EQ(graph->Buttons()[i]->Bounds(), expected[i].second);
  }
  for (int id : {601, 626, 1162}) EXPECT_NE(FindMenuItem(*GetMenu(graph), id), nullptr) << id;
}

TEST_F(TrendGraphScreenTest, TextsScaleAndZeroLine) {
  OpenGraph({});
  const Surface& s = Kept();
  EXPECT_EQ(s.At(1, 1), Red);
  EXPECT_EQ(s.At(637, 439), Red);
  EXPECT_TRUE(ShowsText(s, 486, 5, "Tested Number:", Navy));
  EXPECT_TRUE(ShowsText(s, 94, 5, "From:", Navy));
  EXPECT_TRUE(ShowsText(s, 111, 21, "To:", Navy));
  EXPECT_TRUE(ShowsText(s, 610, 5, " 1", Blue));
  EXPECT_TRUE(ShowsText(s, 624, 212, "0", Blue));
  EXPECT_EQ(s.At(609, 220), Blue);  // the zero line ends before x = 610
  EXPECT_EQ(s.At(610, 220), LightGrey);
  // One unit of the scale is 18 rows, and a label's top is 8 rows above its line: "+ 1" is at 194
  // for row 202, "- 9" at 374 for row 382.
  for (int i = 1; i <= 9; ++i) {
    EXPECT_TRUE(ShowsText(s, 613, 212 - 18 * i, "+ " + std::to_string(i), Blue)) << i;
    EXPECT_TRUE(ShowsText(s, 616, 212 + 18 * i, "- " + std::to_string(i), Blue)) << i;
    for (int y : {220 - 18 * i, 220 + 18 * i}) {
      // Dotted yellow from x = 8 up to 609, where the red line leaves it.
      const int yellow = CountColour(s, Rect{8, y, 610, y + 1}, Yellow);
      // Columns 8 to 609 are 602 pixels, so every other one gives 301. The upper limit rules out a
      // solid line, the lower one leaves room for dots hidden under the red line.
      EXPECT_GT(yellow, 200) << "row " << y;
      EXPECT_LT(yellow, 310) << "row " << y;
      EXPECT_EQ(CountColour(s, Rect{0, y, 8, y + 1}, Yellow), 0) << "row " << y;
      EXPECT_EQ(CountColour(s, Rect{610, y, 638, y + 1}, Yellow), 0) << "row " << y;
    }
  }
}

struct SpanCase {
  std::vector<int> steps;  // on the graph selection, from the first draw
  int calendarIndex;
  const char* span;
  const char* from;
  const char* to;
};

// Index 428 is the last start whose 600 draws stop short of the newest (428 + 599 = 1027); 429 is
// the last one with a full 600, ending at 1028.
TEST_F(TrendGraphScreenTest, SpanDatesAndLineFromTheStartDraw) {
  const std::vector<SpanCase> cases = {
      {{}, 0, "600  Draws", "Wednesday April 28, 1993", "Thursday  November 30, 1995"},
      {{402, 402, 1024, 1024, 1024, 1022, 1022, 1022, 1022},
       428,
       "600  Draws",
       "Wednesday April  5, 1995",
       "Tuesday  July 22, 1997"},
      {{402, 402, 1024, 1024, 1024, 1022, 1022, 1022, 1022, 1022},
       429,
       "600  Draws",
       "Thursday April  6, 1995",
       "Wednesday  July 23, 1997"},
  };
  for (const SpanCase& c : cases) {
    SCOPED_TRACE(c.calendarIndex);
    OpenGraph(c.steps);
    ASSERT_EQ(CalendarIndex, c.calendarIndex);
    const Surface& s = Kept();
    EXPECT_TRUE(ShowsText(s, 10, 5, c.span, Purple));
    EXPECT_TRUE(ShowsText(s, 140, 5, c.from, Purple));
    EXPECT_TRUE(ShowsText(s, 140, 21, c.to, Purple));
    // 600 segments, one column further each, from (7,220) to x = 607; the pen reaches one
    // column left and two right of its path.
    const Rect red = ColourBounds(s, Plot, Red);
    EXPECT_EQ(red.left, 6);
    // The last segment goes from column 606 to 607 and leaves out its end point. After a miss the
    // last stamp is at 606 and covers up to 608, so right is 609; a hit climbs steeply enough to
    // stamp at 607 as well, which gives 610.
    EXPECT_GE(red.right, 609);
    EXPECT_LE(red.right, 610);
    const TrendGraphFigures f =
        ComputeTrendGraphFigures(CalendarIndex, SelectableDraws, TestedNumber);
    ASSERT_EQ(f.points.size(), 600u);
    std::vector<Point> points;
    for (const TrendPoint& p : f.points) points.push_back({p.x, p.y});
    // Comparing whole sets catches stray red pixels as well as missing ones.
    EXPECT_EQ(RedIn(s), RedLine(points));
    // Both screens are left so that the next case can press 1007 again; its steps count from the
    // first draw, not from where this case stopped.
    Press(1017);
    Press(1013);
  }
}

TEST_F(TrendGraphScreenTest, LastDrawAloneIsOneSegment) {
  OpenGraph({1026});
  ASSERT_EQ(CalendarIndex, 1028);
  const Surface& s = Kept();
  EXPECT_TRUE(ShowsText(s, 10, 5, "1 Draw", Purple));
  EXPECT_TRUE(ShowsText(s, 140, 5, "Wednesday July 23, 1997", Purple));
  EXPECT_TRUE(ShowsText(s, 140, 21, "Wednesday  July 23, 1997", Purple));
  // 1 is not among 6, 7, 9, 11, 15: one step down.
  EXPECT_EQ(RedIn(s), RedLine({{8, 221}}));
  // Neither one-segment line reaches past column 10, so the zero line must show again at 11.
  EXPECT_EQ(s.At(11, 220), Blue);
  // Each of its numbers: one step up, from (7,220) to (8,215).
  for (int n : {6, 7, 9, 11, 15}) {
    Choose(600 + n);
    EXPECT_EQ(RedIn(Kept()), RedLine({{8, 215}})) << n;
    EXPECT_EQ(Kept().At(11, 220), Blue) << n;
  }
}

struct NumberChange {
  bool menu;  // a "Number to Test" item, else button 1015 / 1016
  int id;
  int tested;
  bool hit;  // among the last draw's 6, 7, 9, 11, 15
};

TEST_F(TrendGraphScreenTest, NumberButtonsAndMenuRepaintForTheNewNumber) {
  // Rows depend on each other: a button moves on from the number the row before left. 1016 wraps
  // from 26 to 1, and 1015 from 1 to 26.
  const std::vector<NumberChange> changes = {
      {true, 626, 26, false},   {false, 1016, 1, false}, {true, 606, 6, true},
      {false, 1015, 5, false},  {false, 1016, 6, true},  {true, 615, 15, true},
      {false, 1016, 16, false}, {true, 601, 1, false},   {false, 1015, 26, false},
  };
  OpenGraph({1026});
  for (const NumberChange& c : changes) {
    SCOPED_TRACE(c.id);
    if (c.menu) {
      Choose(c.id);
    } else {
      Press(c.id);
    }
    EXPECT_EQ(TestedNumber, c.tested);
    const Surface& s = Kept();
    const std::string text =
        c.tested < 10 ? " " + std::to_string(c.tested) : std::to_string(c.tested);
    EXPECT_TRUE(ShowsText(s, 610, 5, text, Blue));
    // Red left over from the previous number's line would make the sets differ, so this also
    // checks that the old line is gone.
    EXPECT_EQ(RedIn(s), RedLine({{8, c.hit ? 215 : 221}}));
    // The start, the span and the dates stay.
    EXPECT_EQ(CalendarIndex, 1028);
    EXPECT_TRUE(ShowsText(s, 10, 5, "1 Draw", Purple));
    EXPECT_TRUE(ShowsText(s, 140, 5, "Wednesday July 23, 1997", Purple));
    EXPECT_TRUE(ShowsText(s, 140, 21, "Wednesday  July 23, 1997", Purple));
  }
}

TEST_F(TrendGraphScreenTest, GoldenPictureFromTheFirstDraw) {
  // The picture holds the line and text of number 1, so another tested number stops the test
  // before the comparison.
  ASSERT_EQ(TestedNumber, 1);
  OpenGraph({});
  EXPECT_GOLDEN(Frame(), "archive_trend_graph");
}

}  // namespace
