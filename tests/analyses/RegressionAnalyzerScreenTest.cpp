// The Regression Analyzer screen: buttons, texts, hit marks, trend lines, number changes, goldens.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "CraftedHistory.h"
#include "analyses/RegressionAnalyzer.h"
#include "framework/Button.h"
#include "framework/Dialog.h"
#include "framework/HeadlessDriver.h"
#include "support/Golden.h"
#include "support/Pixels.h"
#include "support/ProgramFixture.h"

namespace {

using pixels::AllOf;
using pixels::Describe;
using pixels::ShowsText;

// The colour of test window w's texts and line.
constexpr std::array<Colour, 6> WindowColour = {Black, Blue, DarkGreen, Grey, Red, Magenta};

// Looks the number up in the loaded RecentDraws table, so the expected marks follow whichever
// history a test has installed. The numbers sit in columns 1 to 5; column 0 is not compared.
bool RowHolds(int row, int number) {
  for (int k = 1; k <= 5; ++k)
    if (RecentDraws[static_cast<std::size_t>(row)][static_cast<std::size_t>(k)] == number)
      return true;
  return false;
}

// One trend line as it should stand: window w from (x0, y0) to (x1, y1).
struct Line {
  // Client coordinates with y growing downwards. An end may lie outside the client area, as y0 =
  // -15 does in one test.
  int window, x0, y0, x1, y1;
};

class RegressionAnalyzerTest : public ProgramTest {
 protected:
  void TearDown() override {
    // OpenCrafted replaces the program-wide history, so the built-in one is put back for the tests
    // that follow.
    LoadBuiltInHistory();
    ProgramTest::TearDown();
  }

  void Open() {
    Press(1001);
    ASSERT_EQ(ScreenState, ss_RegressionAnalyzer);
  }
  // A history of 312 draws without `number` except in the given RecentDraws rows.
  void OpenCrafted(const std::set<int>& rows, int number) {
    auto draws = crafted::Background(312, number);
    for (int r : rows) crafted::PlaceAtRow(draws, r, number);
    ASSERT_TRUE(LoadHistory(draws));
    TestedNumber = static_cast<std::int16_t>(number);
    Open();
  }
  TWindow* Screen() { return desktop().TopWindow(); }

  // The marks of the draws holding number: a line from y 104 to 364 at x = 2i + 6.
  void ExpectHitMarks(const Surface& client, int number) {
    int hits = 0;
    for (int i = 1; i <= 312; ++i) {
      SCOPED_TRACE(testing::Message() << "row " << i);
      // Draws stand two pixels apart: row 1 at x 8, row 312 at x 630. The pixel at x + 1 is the
      // gap that keeps neighbouring hits apart.
      const int x = 2 * i + 6;
      const bool hit = RowHolds(i, number);
      hits += hit ? 1 : 0;
      // Comparing with hit checks both directions: a row without the number must not be purple. y
      // 364 is the mark's last row, 365 the first one below it.
      EXPECT_EQ(client.At(x, 362) == Purple, hit);
      EXPECT_EQ(client.At(x, 364) == Purple, hit);
      EXPECT_NE(client.At(x, 365), Purple);
      EXPECT_EQ(client.At(x + 1, 362), LightGrey);
    }
    // Guards against a history without the number, where the loop would have proved merely that no
    // marks exist.
    EXPECT_GT(hits, 0);
  }
};

// Each line's pixels, and around it no other pixel of its colour, below the text rows. Where a
// later window's line crosses it, that one's colour shows.
void ExpectLines(const Surface& client, const std::vector<Line>& lines) {
  for (const Line& l : lines) {
    SCOPED_TRACE(testing::Message() << "window " << l.window);
    const Colour colour = WindowColour[static_cast<std::size_t>(l.window)];
    // Each line is drawn alone on a surface of its own, which then tells which pixels belong to
    // it. White is not one of the window colours, so the background cannot be taken for the line.
    Surface reference(client.Width(), client.Height(), White);
    {
      Canvas dc(reference);
      DrawLine(dc, l.x0, l.y0, l.x1, l.y1, PS_SOLID, 3, colour);
    }
    // The 3-pixel pen reaches past the end points, and the margin leaves some pixels beyond it
    // where stray colour is caught. The right and bottom limits are exclusive.
    const int left = std::min(l.x0, l.x1) - 3, right = std::max(l.x0, l.x1) + 4;
    // The text rows use the same colours as the lines, the last one starting at y 83, so the
    // comparison begins at y 100. This also keeps y inside the surface for a line that starts
    // above it.
    const int top = std::max(std::min(l.y0, l.y1) - 3, 100), bottom = std::max(l.y0, l.y1) + 4;
    // Stops after five bad pixels per line, so a misplaced line does not flood the log.
    int failures = 0;
    for (int y = top; y < bottom && failures < 5; ++y)
      for (int x = left; x < right && failures < 5; ++x) {
        const Colour got = client.At(x, y);
        if (reference.At(x, y) == colour) {
          bool ok = got == colour;
          // Windows are painted in ascending order, so a higher one may cover this pixel. An
          // earlier window's colour here still counts as a failure.
          for (int later = l.window + 1; later <= 5; ++later)
            ok = ok || got == WindowColour[static_cast<std::size_t>(later)];
          if (!ok) {
            ++failures;
            ADD_FAILURE() << "line pixel (" << x << "," << y << ") is " << Describe(got);
          }
        } else if (got == colour) {
          // Catches a line that is too thick, too long or at another slope, which the check of the
          // line's own pixels would miss.
          ++failures;
          ADD_FAILURE() << "pixel (" << x << "," << y << ") off the line is the line's colour";
        }
      }
  }
}

TEST_F(RegressionAnalyzerTest, OpensWithItsButtonsMenuAndTheLastTestedNumber) {
  DrawsToTest = 4;
  TestedNumber = 9;
  Open();
  EXPECT_EQ(DrawsToTest, 1);
  EXPECT_EQ(TestedNumber, 9);
  ASSERT_NE(dynamic_cast<TRegressionAnalyzer*>(Screen()), nullptr);
  EXPECT_EQ(desktop().Title(), "Regression Analyzer");
  EXPECT_EQ(Screen()->Attr.Style, WS_POPUP | WS_VISIBLE | WS_CAPTION);
  EXPECT_TRUE(ShowsText(Client(), 610, 3, " 9", Yellow));

  struct ButtonCase {
    int id;
    const char* caption;
    Rect bounds;
  };
  const ButtonCase expected[] = {{1015, "Number DOWN", {7, 394, 215, 424}},
                                 {1016, "Number UP", {215, 394, 423, 424}},
                                 {1013, "Exit", {423, 394, 632, 424}}};
  const auto& buttons = Screen()->Buttons();
  ASSERT_EQ(buttons.size(), std::size(expected));
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    SCOPED_TRACE(expected[i].id);
    EXPECT_EQ(buttons[i]->Id(), expected[i].id);
    EXPECT_EQ(buttons[i]->Caption(), expected[i].caption);
    EXPECT_EQ(buttons[i]->Bounds(), expected[i].bounds);
  }

  ASSERT_NE(Screen()->Attr.Menu, nullptr);
  const auto& bar = Screen()->Attr.Menu->items;
  ASSERT_EQ(bar.size(), 2u);
  EXPECT_EQ(bar[0].text, "Number to Test");
  EXPECT_EQ(bar[0].items.size(), 4u);
  EXPECT_EQ(bar[1].text, "Help");
  ASSERT_EQ(bar[1].items.size(), 1u);
  EXPECT_EQ(bar[1].items[0].id, 110);
  EXPECT_EQ(bar[1].items[0].text, "Regression Analyzer Help");

  Press(1013);
  EXPECT_EQ(ScreenState, ss_MainWindow);
  EXPECT_EQ(desktop().TopWindow(), desktop().MainWindow());
}

TEST_F(RegressionAnalyzerTest, FixedTextsRowLabelsAndDrawAxis) {
  Open();
  const Surface client = Client();
  EXPECT_TRUE(ShowsText(client, 230, 375, "Frequency and Regression Chart", Maroon));
  EXPECT_TRUE(ShowsText(client, 10, 3, "Tested Draws", Navy));
  EXPECT_TRUE(ShowsText(client, 7, 375, "<-312 Draws Back", Navy));
  EXPECT_TRUE(ShowsText(client, 570, 375, "Present->", Navy));
  EXPECT_TRUE(ShowsText(client, 484, 3, "Tested Number:", Navy));
  EXPECT_TRUE(ShowsText(client, 610, 3, " 1", Yellow));
  // Entry 0 is a filler, so the index equals the window number.
  const char* labels[6] = {
      "", "Past 312 Draws", "Past 156 Draws", "Past 78 Draws", "Past 39 Draws", "Past 20 Draws"};
  for (int w = 1; w <= 5; ++w) {
    SCOPED_TRACE(w);
    const Colour c = WindowColour[static_cast<std::size_t>(w)];
    // Row w starts at 16w + 3, from y 19 for window 1 to y 83 for window 5; y 3 holds the heading.
    const int y = 16 * w + 3;
    EXPECT_TRUE(ShowsText(client, 10, y, labels[w], c));
    EXPECT_TRUE(ShowsText(client, 125, y, "Reg.Factor=", c));
    EXPECT_TRUE(ShowsText(client, 280, y, "Cor=", c));
    EXPECT_TRUE(ShowsText(client, 465, y, "Freq=", c));
    // Five numbers out of 26 give 5 / 26 = 19.23%, which does not depend on the window or the
    // tested number.
    EXPECT_TRUE(ShowsText(client, 570, y, "{19.23%}", c));
  }
  // One tick per draw at x = 2i + 6, rows 368..370.
  for (int i = 1; i <= 312; ++i) {
    const int x = 2 * i + 6;
    EXPECT_TRUE(AllOf(client, {x, 368, x + 1, 371}, Navy)) << "row " << i;
    EXPECT_EQ(client.At(x, 367), LightGrey) << "row " << i;
    EXPECT_EQ(client.At(x, 371), LightGrey) << "row " << i;
    EXPECT_EQ(client.At(x + 1, 369), LightGrey) << "row " << i;
  }
  // x 6 and x 632 are where rows 0 and 313 would fall, so the axis must stop short of both.
  EXPECT_EQ(client.At(6, 369), LightGrey);
  EXPECT_EQ(client.At(632, 369), LightGrey);
  ExpectHitMarks(client, 1);
  EXPECT_EQ(client.At(3, 200), LightGrey);
  EXPECT_EQ(client.At(0, 200), Red);  // the panel's border
}

// The lines may cover some of the windows only; a window left out is not checked.
struct LineCase {
  const char* name;
  std::set<int> rows;  // where the tested number 26 is drawn
  std::vector<Line> lines;
};

// A line's right end stands at its window's base height, 331 - 34w, and its left end at base + y1
// - y0. For hits in rows 311 and 312, window 5 has y0 = -49 and y1 = 96, so it starts at 161 + 145
// = 306 and rises to 161. The left x is that of the window's oldest draw: row 293 gives 2 * 293 +
// 6 = 592. Without hits the line is flat.
const LineCase LineCases[] = {
    {"NoHits",
     {},
     {{1, 8, 297, 630, 297},
      {2, 320, 263, 630, 263},
      {3, 476, 229, 630, 229},
      {4, 554, 195, 630, 195},
      {5, 592, 161, 630, 161}}},
    {"NoneInTheLast20", {100, 150}, {{2, 320, 263, 630, 263}, {5, 592, 161, 630, 161}}},
    {"OnlyTheNewestTwo",
     {311, 312},
     {{1, 8, 306, 630, 297}, {4, 554, 273, 630, 195}, {5, 592, 306, 630, 161}}},
    {"OnlyTheOldestTwoOfTwenty", {293, 294}, {{5, 592, 16, 630, 161}}},
    {"PositionsFiveAndFifteen", {297, 307}, {{5, 592, 153, 630, 161}}},
};

TEST_F(RegressionAnalyzerTest, TrendLinesEndWhereTheirTrendPutsThem) {
  for (const LineCase& c : LineCases) {
    SCOPED_TRACE(c.name);
    OpenCrafted(c.rows, 26);
    const Surface client = Client();
    ExpectLines(client, c.lines);
    EXPECT_TRUE(ShowsText(client, 610, 3, "26", Yellow));
    // Back to the main window, from which the next case opens the screen again.
    Press(1013);
  }
}

// Hits only in the six oldest of the last 39 draws: the red line falls steeply from above the
// chart (L0 0.5547, L1 -0.2269: y0 149, y1 -61, left end (554,-15)) through the text rows. Row 5
// is written after window 4's line, so its texts cover the line where they cross it.
TEST_F(RegressionAnalyzerTest, LaterRowsAreDrawnOverEarlierWindowsLines) {
  // The last 39 draws are rows 274 to 312, so none of these hits falls in the last 20 and window 5
  // stays flat.
  OpenCrafted({274, 275, 276, 277, 278, 279}, 26);
  const Surface client = Client();
  // The red line is compared from y 100 down. It meets the flat magenta line at y 161 near x 618,
  // where magenta is accepted because window 5 is painted later.
  ExpectLines(client, {{4, 554, -15, 630, 195}, {5, 592, 161, 630, 161}});
  // The line passes x 589..595 there.
  EXPECT_TRUE(ShowsText(client, 570, 83, "{19.23%}", Magenta));
}

// The padding blanks belong to the expected texts, since the columns have a fixed width.
struct RowTextCase {
  const char* name;
  std::set<int> rows;
  int window;
  const char* cor;     // at (315, y)
  const char* square;  // at (370, y)
  const char* slope;   // at (210, y)
  const char* freq;    // at (510, y)
};

// Two hits at the end of 20 draws give a slope of 18 / 665 = 0.02707, shown per 1000 draws as
// 27.07, and r squared = 324 / 1197 = 27.068%. With no hit in the window the values do not vary,
// so the correlation is undefined and shown as dashes, while slope and frequency are zero.
const RowTextCase RowTextCases[] = {
    {"NewestTwoOfTwenty", {311, 312}, 5, "  0.5203", "{27.068%}", "  27.07", "10.00%"},
    {"NewestTwoOfThirtyNine", {311, 312}, 4, "  0.3822", "{14.605%}", "   7.49", " 5.13%"},
    {"NoneInTheLast20", {100, 150}, 5, "  --.---", "{--.---%}", "   0.00", " 0.00%"},
};

TEST_F(RegressionAnalyzerTest, RowTextsInTheirWindowsColour) {
  for (const RowTextCase& c : RowTextCases) {
    SCOPED_TRACE(c.name);
    OpenCrafted(c.rows, 26);
    const Surface client = Client();
    const Colour colour = WindowColour[static_cast<std::size_t>(c.window)];
    const int y = 16 * c.window + 3;
    EXPECT_TRUE(ShowsText(client, 315, y, c.cor, colour));
    EXPECT_TRUE(ShowsText(client, 370, y, c.square, colour));
    EXPECT_TRUE(ShowsText(client, 210, y, c.slope, colour));
    EXPECT_TRUE(ShowsText(client, 510, y, c.freq, colour));
    Press(1013);
  }
}

TEST_F(RegressionAnalyzerTest, NumberToTestMenuSetsTheNumberAndRepaints) {
  Open();
  Choose(617);
  EXPECT_EQ(TestedNumber, 17);
  EXPECT_EQ(ScreenState, ss_RegressionAnalyzer);
  const Surface client = Client();
  EXPECT_TRUE(ShowsText(client, 610, 3, "17", Yellow));
  ExpectHitMarks(client, 17);
}

TEST_F(RegressionAnalyzerTest, NumberUpAndDownWrapAround) {
  Open();
  Choose(626);
  // The wrap below is meaningful only when starting from 26, so the test stops if that is not
  // reached.
  ASSERT_TRUE(ShowsText(Client(), 610, 3, "26", Yellow));
  Press(1016);
  EXPECT_EQ(TestedNumber, 1);
  EXPECT_TRUE(ShowsText(Client(), 610, 3, " 1", Yellow));
  ExpectHitMarks(Client(), 1);
  Press(1015);
  EXPECT_EQ(TestedNumber, 26);
  EXPECT_TRUE(ShowsText(Client(), 610, 3, "26", Yellow));
  ExpectHitMarks(Client(), 26);
  // A plain step down, after the wraps 26 to 1 and 1 to 26.
  Press(1015);
  EXPECT_EQ(TestedNumber, 25);
  EXPECT_TRUE(ShowsText(Client(), 610, 3, "25", Yellow));
}

// The hit marks' band goes in as its first row in the clip, panel and marks, copied down (as
// blocks of rows when the clip is as wide as the window), and the ticks as rows of their own: a
// repaint of any part, the band's first row in it or not, erased or not, gives there what the
// whole paint gave, and leaves the rest alone.
TEST_F(RegressionAnalyzerTest, APartialRepaintGivesWhatTheWholeOneGave) {
  Open();
  Choose(609);
  const Surface whole = Screen()->Client();  // the window's own pixels, without its buttons
  const Rect parts[] = {{100, 200, 300, 250}, {0, 90, 638, 120},  {600, 300, 638, 440},
                        {5, 104, 9, 105},     {0, 364, 638, 366}, {300, 0, 301, 440},
                        {0, 201, 638, 340},   {0, 105, 638, 440}, {0, 367, 638, 372},
                        {0, 0, 638, 105},     {9, 120, 10, 130}};
  for (const bool erase : {true, false})
    for (const Rect part : parts) {
      SCOPED_TRACE(testing::Message() << part.left << "," << part.top << "," << part.right << ","
                                      << part.bottom << (erase ? " erased" : ""));
      Canvas* dc = GetDC(Screen());
      dc->FillRect(Screen()->ClientBounds(), Yellow);
      ReleaseDC(Screen(), dc);
      InvalidateRect(Screen(), &part, erase);
      desktop().RunUntilIdle();
      const Surface& client = Screen()->Client();
      int wrong = 0;
      for (int y = 0; y < client.Height() && wrong < 5; ++y)
        for (int x = 0; x < client.Width() && wrong < 5; ++x) {
          const Colour expected = part.Contains({x, y}) ? whole.At(x, y) : Yellow;
          if (client.At(x, y) != expected) {
            ++wrong;
            ADD_FAILURE() << "(" << x << "," << y << ") is " << Describe(client.At(x, y))
                          << ", not " << Describe(expected);
          }
        }
    }
}

// Both pictures depend on the built-in history, which TearDown restores after crafted ones. The
// second follows a menu choice, so it also covers the repaint with another number.
TEST_F(RegressionAnalyzerTest, Goldens) {
  Open();
  EXPECT_GOLDEN(Frame(), "analyses_regression_analyzer_1");
  Choose(609);
  EXPECT_GOLDEN(Frame(), "analyses_regression_analyzer_9");
}

}  // namespace
