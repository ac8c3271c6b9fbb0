// The 'OVERDUE' Chart screen: button and menu, rating axis, bars for built-in and crafted draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "CraftedHistory.h"
#include "analyses/OverdueChart.h"
#include "canvas/Canvas.h"
#include "canvas/Font.h"
#include "framework/Button.h"
#include "framework/Dialog.h"
#include "framework/HeadlessDriver.h"
#include "support/Golden.h"
#include "support/Pixels.h"
#include "support/ProgramFixture.h"

namespace {

using pixels::CountColour;
using pixels::ShowsText;

int BarX(int n) {
  return 22 * n + 39;
}

// A stub (height 0) is the single point at 355 of a 3-pixel pen: rows 354..356.
constexpr int StubTop = 354;

class OverdueScreenTest : public ProgramTest {
 protected:
  void TearDown() override {
    ProgramTest::TearDown();
    LoadBuiltInHistory();
  }

  void Open() {
    Press(1003);
    ASSERT_EQ(ScreenState, ss_OverdueChart);
  }
  TWindow* Screen() { return desktop().TopWindow(); }
  static void Load(const std::vector<DrawRecord>& draws) { ASSERT_TRUE(LoadHistory(draws)); }

  // The bar of column n covers rows top..356 and nothing above; a bar taller than a stub has a
  // dotted line one row above its top, reaching left towards the rating axis.
  void ExpectBar(const Surface& s, int n, int top) {
    SCOPED_TRACE(testing::Message() << "bar " << n << " top " << top);
    const int x = BarX(n);
    EXPECT_EQ(s.At(x, top), Maroon);
    EXPECT_EQ(s.At(x - 1, top), Maroon);
    EXPECT_EQ(s.At(x + 1, top), Maroon);
    EXPECT_EQ(s.At(x, 356), Maroon);
    EXPECT_EQ(s.At(x, 357), DarkGreen) << "the number axis below it";
    EXPECT_NE(s.At(x, top - 1), Maroon);
    EXPECT_NE(s.At(x + 2, top), Maroon);
    if (top == StubTop) {
      EXPECT_EQ(s.At(x - 3, 355), LightGrey) << "a stub has no dotted line";
      EXPECT_EQ(s.At(x - 2, 355), LightGrey) << "a stub has no dotted line";
    } else {
      // Every other pixel of the line is set, so one of the two just left of the bar is.
      EXPECT_TRUE(s.At(x - 2, top - 1) == Magenta || s.At(x - 3, top - 1) == Magenta);
    }
  }
};

TEST_F(OverdueScreenTest, OpensWithItsButtonAndMenu) {
  DrawsToTest = 5;
  TestedNumber = 12;
  Open();
  TWindow* screen = Screen();
  EXPECT_EQ(desktop().Title(), "'OVERDUE' Chart");
  EXPECT_EQ(DrawsToTest, 1);
  EXPECT_EQ(TestedNumber, 12);
  const auto& buttons = screen->Buttons();
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0]->Id(), 1013);
  EXPECT_EQ(buttons[0]->Caption(), "Exit");
  EXPECT_EQ(buttons[0]->Bounds(), (Rect{207, 394, 432, 424}));
  ASSERT_NE(screen->Attr.Menu, nullptr);
  ASSERT_EQ(screen->Attr.Menu->items.size(), 1u);
  EXPECT_EQ(screen->Attr.Menu->items[0].text, "Help");
  ASSERT_EQ(screen->Attr.Menu->items[0].items.size(), 1u);
  EXPECT_EQ(screen->Attr.Menu->items[0].items[0].id, 112);
  EXPECT_EQ(screen->Attr.Menu->items[0].items[0].text, "'OVERDUE' Chart Help");
  Press(1013);
  EXPECT_EQ(ScreenState, ss_MainWindow);
  EXPECT_EQ(desktop().TopWindow(), desktop().MainWindow());
}

TEST_F(OverdueScreenTest, FrameAxesAndLabels) {
  Open();
  const Surface s = Client();
  for (const Point p :
       {Point{0, 200}, Point{2, 200}, Point{300, 0}, Point{637, 100}, Point{300, 439}})
    EXPECT_EQ(s.At(p.x, p.y), Red) << p.x << "," << p.y;
  EXPECT_EQ(s.At(3, 200), LightGrey);
  EXPECT_EQ(s.At(37, 357), DarkGreen);
  EXPECT_EQ(s.At(630, 358), DarkGreen);
  EXPECT_EQ(s.At(631, 357), LightGrey);
  EXPECT_EQ(s.At(41, 4), DarkGreen);
  EXPECT_EQ(s.At(40, 3), LightGrey);

  // Every number label in yellow, tens over units: this screen highlights nothing.
  for (int n = 1; n <= 26; ++n) {
    const std::string tens = n < 10 ? " " : std::string(1, static_cast<char>('0' + n / 10));
    EXPECT_TRUE(ShowsText(s, 22 * n + 35, 360, tens, Yellow)) << n;
    EXPECT_TRUE(
        ShowsText(s, 22 * n + 35, 376, std::string(1, static_cast<char>('0' + n % 10)), Yellow))
        << n;
  }

  // 0..10 at 33 pixels a rating; a tick for each but 0.
  const char* labels[] = {" 0", " 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", "10"};
  for (int i = 0; i <= 10; ++i) {
    SCOPED_TRACE(testing::Message() << "rating " << i);
    EXPECT_TRUE(ShowsText(s, 18, 347 - 33 * i, labels[i], Navy));
    const int y = 355 - 33 * i;
    EXPECT_EQ(s.At(36, y), i == 0 ? LightGrey : Blue);
    EXPECT_EQ(s.At(38, y), i == 0 ? LightGrey : Blue);
    EXPECT_EQ(s.At(35, y), LightGrey);
    EXPECT_EQ(s.At(39, y), DarkGreen) << "the tick stops at the axis";
    EXPECT_EQ(s.At(36, y - 1), LightGrey);
  }
  EXPECT_EQ(CountColour(s, 3, 3, 35, 16, Navy), 0) << "nothing above 10";
}

TEST_F(OverdueScreenTest, TheSelectionsDoNotMatter) {
  TestedNumber = 1;
  Open();
  const Surface first = Client();
  Press(1013);
  TestedNumber = 20;
  DrawsToTest = 5;
  Open();
  EXPECT_EQ(Client().Pixels(), first.Pixels());
}

// The scores worked out here from RecentDraws on their own, as a reference for the bars.
struct ReferenceBars {
  std::array<double, 27> score{};  // after the shift
  std::array<int, 27> top{};
  int scale = 0;
};

ReferenceBars WorkOutBars() {
  const int first[] = {0, 1, 157, 235, 274, 293, 313};
  const double divisor[] = {0, 156, 78, 39, 20, 10};
  ReferenceBars r;
  for (int w = 1; w <= 5; ++w) {
    std::array<int, 27> count{};
    for (int row = first[w]; row < first[w + 1]; ++row)
      for (int k = 1; k <= 5; ++k) ++count[RecentDraws[row][k]];
    for (int n = 1; n <= 26; ++n) r.score[n] -= w * (count[n] / divisor[w] - 0.192307692);
  }
  const double lowest = *std::min_element(r.score.begin() + 1, r.score.end());
  const double highest = *std::max_element(r.score.begin() + 1, r.score.end());
  for (int n = 1; n <= 26; ++n) r.score[n] -= lowest;
  r.scale = static_cast<int>(331 / (highest - lowest));
  for (int n = 1; n <= 26; ++n) {
    const int h = 4 * static_cast<int>(r.score[n] * (r.scale * 0.25));
    r.top[n] = h == 0 ? StubTop : 355 - h;
  }
  return r;
}

TEST_F(OverdueScreenTest, BuiltInDrawsBars) {
  Open();
  const Surface s = Client();
  const ReferenceBars ref = WorkOutBars();
  ASSERT_GT(ref.scale, 0);
  const auto coldest = std::max_element(ref.score.begin() + 1, ref.score.end());
  const auto hottest = std::min_element(ref.score.begin() + 1, ref.score.end());
  const int coldN = static_cast<int>(coldest - ref.score.begin());
  const int hotN = static_cast<int>(hottest - ref.score.begin());
  EXPECT_EQ(ref.top[hotN], StubTop) << "the hottest number rates 0";
  EXPECT_LT(ref.top[coldN], 355 - 33 * 7) << "the coldest number rates near 10";
  for (int n : {hotN, coldN, 1, 7, 13, 20, 26}) ExpectBar(s, n, ref.top[n]);
  // No bar reaches above rating 10 and every bar's dotted line stays inside the chart.
  EXPECT_EQ(CountColour(s, 42, 3, 636, 23, Maroon), 0);
}

// 312 draws of 1 2 3 4 5 but: row 1 1 2 3 4 22, row 274 1 2 3 4 23, row 293 6 7 8 25 26,
// row 294 6 7 8 9 26. After the shift 1..5 score about 0, 6, 7, 8, 26 score 17.8, 9 and 25
// 18.3, the rest 18.8: Scale trunc(331 / 18.8) = 17, K 4.25, so heights 300, 308 and 316.
TEST_F(OverdueScreenTest, CraftedDrawsBars) {
  Load(crafted::MostlyOneToFive());
  Open();
  const Surface s = Client();
  for (int n = 1; n <= 5; ++n) ExpectBar(s, n, StubTop);
  for (int n : {6, 7, 8, 26}) ExpectBar(s, n, 55);
  for (int n : {9, 25}) ExpectBar(s, n, 47);
  for (int n = 10; n <= 24; ++n) ExpectBar(s, n, 39);
  // 26's dotted line at y 54 runs back to x 45 under the taller bars, which cover it.
  EXPECT_EQ(s.At(BarX(10), 54), Maroon);
  EXPECT_GT(CountColour(s, BarX(10) + 3, 54, BarX(11) - 3, 54, Magenta), 5);
  EXPECT_GT(CountColour(s, 45, 54, BarX(1) - 2, 54, Magenta), 5) << "over the stubs' columns";
  EXPECT_EQ(s.At(BarX(1), 54), Magenta) << "a stub does not cover the lines above it";
  EXPECT_EQ(s.At(45, 54), Magenta) << "the line's first point is set";
  EXPECT_EQ(s.At(45, 38), Magenta);
  EXPECT_EQ(CountColour(s, 3, 3, 44, 356, Magenta), 0) << "dotted lines start at x 45";
  EXPECT_EQ(CountColour(s, 42, 55, 636, 356, Magenta), 0);
}

// Each stretch holds every number equally often (the rest of its positions empty): the 26 scores
// are equal, the span 0. The chart still draws, every bar a stub.
TEST_F(OverdueScreenTest, AllScoresEqualDrawStubs) {
  Load(crafted::EvenStretches());
  Open();
  const Surface s = Client();
  for (int n = 1; n <= 26; ++n) ExpectBar(s, n, StubTop);
  EXPECT_EQ(CountColour(s, 3, 3, 636, 394, Magenta), 0);
  EXPECT_EQ(CountColour(s, 42, 3, 636, 353, Maroon), 0);
}

TEST_F(OverdueScreenTest, Golden) {
  Open();
  EXPECT_GOLDEN(Frame(), "analyses_overdue_chart");
}

}  // namespace
