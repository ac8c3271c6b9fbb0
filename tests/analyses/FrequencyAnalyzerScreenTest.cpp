// The Frequency Analyzer screen: buttons, title per window, axes, ticks, labels, bars, goldens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "analyses/FrequencyAnalyzer.h"
#include "canvas/Font.h"
#include "framework/Button.h"
#include "framework/Dialog.h"
#include "framework/HeadlessDriver.h"
#include "support/Golden.h"
#include "support/Pixels.h"
#include "support/ProgramFixture.h"

namespace {

using pixels::AllOf;
using pixels::ShowsText;

// How often number v stands in RecentDraws rows first..312, counted afresh.
int CountFrom(int first, int v) {
  int n = 0;
  for (int i = first; i <= 312; ++i)
    for (int k = 1; k <= 5; ++k)
      n += RecentDraws[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)] == v ? 1 : 0;
  return n;
}

int BarX(int v) {
  return 22 * v + 39;
}

class FrequencyAnalyzerTest : public ProgramTest {
 protected:
  void Open() {
    Press(1000);
    ASSERT_EQ(ScreenState, ss_FrequencyAnalyzer);
  }
  TWindow* Screen() { return desktop().TopWindow(); }
};

TEST_F(FrequencyAnalyzerTest, OpensWithItsButtonsMenuAndThe312DrawWindow) {
  DrawsToTest = 4;
  Open();
  EXPECT_EQ(DrawsToTest, 1);
  ASSERT_NE(dynamic_cast<TFrequencyAnalyzer*>(Screen()), nullptr);
  EXPECT_EQ(desktop().Title(), "Frequency Analyzer");
  EXPECT_EQ(Screen()->Attr.Style, WS_POPUP | WS_VISIBLE | WS_CAPTION);

  struct ButtonCase {
    int id;
    const char* caption;
    Rect bounds;
  };
  const ButtonCase expected[] = {
      {717, "312 Draws", {7, 394, 111, 424}},  {718, "156 Draws", {111, 394, 215, 424}},
      {719, "78 Draws", {215, 394, 319, 424}}, {720, "39 Draws", {319, 394, 423, 424}},
      {721, "20 Draws", {423, 394, 527, 424}}, {1013, "Exit", {527, 394, 632, 424}},
  };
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
  ASSERT_EQ(bar.size(), 1u);
  EXPECT_EQ(bar[0].text, "Help");
  ASSERT_EQ(bar[0].items.size(), 1u);
  EXPECT_EQ(bar[0].items[0].id, 109);
  EXPECT_EQ(bar[0].items[0].text, "Frequency Analyzer Help");
}

TEST_F(FrequencyAnalyzerTest, TitleFollowsTheWindowButton) {
  struct Case {
    int button;
    const char* title;
  };
  const Case cases[] = {{721, "Past  20  Draws"},  {719, "Past  78  Draws"},
                        {717, "Past  312  Draws"}, {720, "Past  39  Draws"},
                        {718, "Past  156  Draws"}, {721, "Past  20  Draws"}};
  Open();
  ASSERT_TRUE(ShowsText(Client(), 435, 5, "Past  312  Draws", Maroon));
  const int objects = LiveGdiObjects();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Press(c.button);
    EXPECT_EQ(DrawsToTest, c.button - 716);
    const Surface client = Client();
    EXPECT_TRUE(ShowsText(client, 435, 5, c.title, Maroon));
    // Nothing of a longer title before it stays behind.
    const int end = 435 + TextWidth(c.title);
    EXPECT_TRUE(AllOf(client, {end, 5, end + 12, 21}, LightGrey));
  }
  EXPECT_EQ(LiveGdiObjects(), objects) << "each paint deletes the pens it makes";
}

TEST_F(FrequencyAnalyzerTest, ReopeningStartsOnThe312DrawWindow) {
  Open();
  Press(721);
  ASSERT_TRUE(ShowsText(Client(), 435, 5, "Past  20  Draws", Maroon));
  Press(1013);
  EXPECT_EQ(ScreenState, ss_MainWindow);
  EXPECT_EQ(desktop().TopWindow(), desktop().MainWindow());
  Open();
  EXPECT_EQ(DrawsToTest, 1);
  EXPECT_TRUE(ShowsText(Client(), 435, 5, "Past  312  Draws", Maroon));
}

TEST_F(FrequencyAnalyzerTest, AxesAndUprightNumberLabels) {
  Open();
  const Surface client = Client();
  // The number axis, 3 pixels thick around y 357; bars end above it.
  EXPECT_TRUE(AllOf(client, {37, 357, 631, 359}, DarkGreen));
  EXPECT_EQ(client.At(36, 357), LightGrey);
  EXPECT_EQ(client.At(631, 357), LightGrey);
  // The count axis around x 40 from y 5 down: ticks stop short of it, dotted lines start at 41.
  EXPECT_TRUE(AllOf(client, {39, 4, 40, 357}, DarkGreen));
  EXPECT_EQ(client.At(40, 3), LightGrey);
  EXPECT_EQ(client.At(38, 100), LightGrey);
  // Each number written vertically, tens (or a space) above units.
  for (int v = 1; v <= 26; ++v) {
    SCOPED_TRACE(v);
    const std::string tens = v < 10 ? " " : std::string(1, static_cast<char>('0' + v / 10));
    const std::string units(1, static_cast<char>('0' + v % 10));
    EXPECT_TRUE(ShowsText(client, 22 * v + 35, 360, tens, Yellow));
    EXPECT_TRUE(ShowsText(client, 22 * v + 35, 376, units, Yellow));
  }
}

struct TickCase {
  int button;
  int lo, scale, step;
  std::vector<int> tickYs;  // y of the ticks, k = 1, 2, ...
  const char* baseLabel;
};

std::vector<int> TicksEvery(int scale, int count) {
  std::vector<int> ys;
  for (int k = 1; k <= count; ++k) ys.push_back(355 - k * scale);
  return ys;
}

// The built-in draws: counts 1..8 in the last 20 draws, 45..75 in the last 312.
const TickCase TickCases[] = {
    {721, 1, 47, 1, {308, 261, 214, 167, 120, 73, 26}, "  1"},
    {717, 45, 11, 2, TicksEvery(11, 30), " 45"},
};

TEST_F(FrequencyAnalyzerTest, TicksLongWhereLabelledShortBetween) {
  Open();
  for (const TickCase& c : TickCases) {
    SCOPED_TRACE(testing::Message() << "button " << c.button);
    Press(c.button);
    const Surface client = Client();
    std::set<int> longTicks, allTicks;
    for (std::size_t i = 0; i < c.tickYs.size(); ++i) {
      const int k = static_cast<int>(i) + 1;
      const int y = c.tickYs[i];
      const int m = c.lo + k;
      allTicks.insert(y);
      if (m % c.step != 0) continue;
      longTicks.insert(y);
      // The label's top sits 8 pixels above its tick; the base label, drawn last, may cover
      // its bottom rows.
      const std::string label = (m < 10 ? "  " : m < 100 ? " " : "") + std::to_string(m);
      const int textY = y - 8;
      EXPECT_TRUE(ShowsText(client, 8, textY, label, Navy, std::min(16, 350 - textY)));
    }
    for (int y = 3; y < 394; ++y) {
      SCOPED_TRACE(y);
      EXPECT_NE(client.At(34, y), Purple);
      EXPECT_EQ(client.At(35, y) == Purple, longTicks.count(y) == 1);
      EXPECT_EQ(client.At(36, y) == Purple, longTicks.count(y) == 1);
      EXPECT_EQ(client.At(37, y) == Purple, allTicks.count(y) == 1);
      EXPECT_EQ(client.At(38, y) == Purple, allTicks.count(y) == 1);
    }
    EXPECT_TRUE(ShowsText(client, 8, 350, c.baseLabel, Navy));
  }
}

// Every bar rises (count - lo) * scale above the base line y 355; a count of lo is the stub
// from (x,355) to (x,356), that is rows 354..356 at three pixels' width.
TEST_F(FrequencyAnalyzerTest, EveryBarReachesItsCount) {
  struct Case {
    int button, first, lo, scale;
  };
  const Case cases[] = {{721, 293, 1, 47}, {717, 1, 45, 11}};
  Open();
  for (const Case& c : cases) {
    Press(c.button);
    const Surface client = Client();
    for (int v = 1; v <= 26; ++v) {
      SCOPED_TRACE(testing::Message() << "button " << c.button << " number " << v);
      const int count = CountFrom(c.first, v);
      ASSERT_GE(count, c.lo);
      const int top = count == c.lo ? 354 : 355 - (count - c.lo) * c.scale;
      const int x = BarX(v);
      EXPECT_TRUE(AllOf(client, {x - 1, top, x + 2, 357}, Purple));
      EXPECT_NE(client.At(x, top - 1), Purple);
      EXPECT_NE(client.At(x - 2, (top + 356) / 2), Purple);
      EXPECT_NE(client.At(x + 2, (top + 356) / 2), Purple);
    }
  }
}

// Built-in last 20 draws: 6 is drawn 8 times (the highest), 8 and 10 seven times.
TEST_F(FrequencyAnalyzerTest, DottedLinesJoinTheCountAxisToTheBarTops) {
  Open();
  Press(721);
  ASSERT_EQ(CountFrom(293, 6), 8);
  ASSERT_EQ(CountFrom(293, 8), 7);
  const Surface client = Client();
  // 6's top at 26: every other pixel from 41, up to its bar.
  for (int x = 41; x < BarX(6) - 1; ++x)
    EXPECT_EQ(client.At(x, 26), (x - 41) % 2 == 0 ? Magenta : LightGrey) << x;
  EXPECT_EQ(client.At(BarX(6) - 1, 26), Purple);
  EXPECT_EQ(client.At(BarX(6) + 2, 26), LightGrey);
  EXPECT_EQ(client.At(BarX(6), 25), LightGrey);
  // 8's top at 73 passes 6's bar, which is drawn later and covers it.
  const int top8 = 355 - 6 * 47;
  for (int x = 41; x < BarX(8) - 1; ++x) {
    const bool underBarOf6 = x >= BarX(6) - 1 && x <= BarX(6) + 1;
    EXPECT_EQ(client.At(x, top8), underBarOf6         ? Purple
                                  : (x - 41) % 2 == 0 ? Magenta
                                                      : LightGrey)
        << x;
  }
  EXPECT_EQ(client.At(BarX(8), top8), Purple);
  EXPECT_EQ(client.At(BarX(8), top8 - 1), LightGrey);
}

// A number drawn lo times has the stub only; no dotted line runs along the base.
TEST_F(FrequencyAnalyzerTest, LeastDrawnNumbersShowAStubWithoutDottedLine) {
  struct Case {
    int button, first, number;
  };
  // Last 20 draws: 1, 3 and 14 once each; last 312: 18 drawn 45 times.
  const Case cases[] = {{721, 293, 1}, {721, 293, 3}, {721, 293, 14}, {717, 1, 18}};
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "button " << c.button << " number " << c.number);
    Press(c.button);
    const Surface client = Client();
    const int x = BarX(c.number);
    EXPECT_TRUE(AllOf(client, {x - 1, 354, x + 2, 357}, Purple));
    EXPECT_EQ(client.At(x, 353), LightGrey);
    EXPECT_EQ(client.At(x - 2, 356), DarkGreen);
    // Nowhere along the base line is there a dot.
    for (int y = 350; y < 360; ++y)
      for (int xx = 0; xx < 638; ++xx) ASSERT_NE(client.At(xx, y), Magenta) << xx << "," << y;
  }
}

TEST_F(FrequencyAnalyzerTest, Goldens) {
  Open();
  EXPECT_GOLDEN(Frame(), "analyses_frequency_analyzer_312");
  Press(721);
  EXPECT_GOLDEN(Frame(), "analyses_frequency_analyzer_20");
}

}  // namespace
