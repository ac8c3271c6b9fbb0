// The Conjunction Analyzer screen: buttons, menu, click pick, texts, axis, bars, help, goldens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CraftedHistory.h"
#include "analyses/ConjunctionAnalyzer.h"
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

constexpr int Tested = 26;

int BarX(int n) {
  return 22 * n + 39;
}

// A value as the axis writes it: right-aligned in three characters.
std::string Right3(int v) {
  std::string s = std::to_string(v);
  return std::string(3 - s.size(), ' ') + s;
}

class ConjunctionScreenTest : public ProgramTest {
 protected:
  void TearDown() override {
    ProgramTest::TearDown();
    LoadBuiltInHistory();
  }

  void Open() {
    Press(1002);
    ASSERT_EQ(ScreenState, ss_ConjunctionAnalyzer);
  }
  TWindow* Screen() { return desktop().TopWindow(); }
  static void Load(const std::vector<DrawRecord>& draws) { ASSERT_TRUE(LoadHistory(draws)); }

  // The number label of column n in the colour it should have: tens cell over units cell.
  void ExpectLabel(const Surface& s, int n, Colour ink) {
    const std::string tens = n < 10 ? " " : std::string(1, static_cast<char>('0' + n / 10));
    const std::string units(1, static_cast<char>('0' + n % 10));
    EXPECT_TRUE(ShowsText(s, 22 * n + 35, 360, tens, ink)) << "label " << n;
    EXPECT_TRUE(ShowsText(s, 22 * n + 35, 376, units, ink)) << "label " << n;
  }

  // Column n carries no bar at all: no Navy anywhere above the number axis.
  void ExpectNoBar(const Surface& s, int n) {
    EXPECT_EQ(CountColour(s, BarX(n) - 1, 5, BarX(n) + 1, 356, Navy), 0) << "column " << n;
  }

  // The 3-pixel-wide bar of column n covers rows top..356 and nothing above. A bar of height H
  // has its top row at 355 - H; a stub is the single point at 355, so rows 354..356.
  void ExpectBar(const Surface& s, int n, int top) {
    SCOPED_TRACE(testing::Message() << "bar " << n);
    EXPECT_EQ(s.At(BarX(n), top), Navy);
    EXPECT_EQ(s.At(BarX(n), 356), Navy);
    EXPECT_EQ(s.At(BarX(n) - 1, (top + 356) / 2), Navy);
    EXPECT_EQ(s.At(BarX(n) + 1, (top + 356) / 2), Navy);
    EXPECT_EQ(s.At(BarX(n), 357), DarkGreen) << "the number axis below it";
    EXPECT_NE(s.At(BarX(n), top - 1), Navy);
    EXPECT_NE(s.At(BarX(n) + 2, top), Navy);
  }
  static constexpr int StubTop = 354;
};

TEST_F(ConjunctionScreenTest, OpensWithItsButtonsMenuAndStartValues) {
  DrawsToTest = 4;
  TestedNumber = 17;
  ConjunctionPickX = 300;
  Open();
  TWindow* screen = Screen();
  EXPECT_EQ(desktop().Title(), "Conjunction Analyzer");
  EXPECT_EQ(DrawsToTest, 1);
  EXPECT_EQ(ConjunctionPickX, 1000) << "no click pending on a fresh screen";
  EXPECT_EQ(TestedNumber, 17) << "the number tested last elsewhere is kept";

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
  const auto& buttons = screen->Buttons();
  ASSERT_EQ(buttons.size(), std::size(expected));
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    EXPECT_EQ(buttons[i]->Id(), expected[i].id);
    EXPECT_EQ(buttons[i]->Caption(), expected[i].caption);
    EXPECT_EQ(buttons[i]->Bounds(), expected[i].bounds) << expected[i].id;
  }
  ASSERT_NE(screen->Attr.Menu, nullptr);
  ASSERT_EQ(screen->Attr.Menu->items.size(), 1u);
  EXPECT_EQ(screen->Attr.Menu->items[0].text, "Help");
  ASSERT_EQ(screen->Attr.Menu->items[0].items.size(), 1u);
  EXPECT_EQ(screen->Attr.Menu->items[0].items[0].id, 111);
  EXPECT_EQ(screen->Attr.Menu->items[0].items[0].text, "Conjunction Analyzer Help");

  const Surface s = Client();
  EXPECT_TRUE(ShowsText(s, 480, 5, "17", Yellow));
  ExpectLabel(s, 17, Yellow);
  ExpectLabel(s, 16, Maroon);
  ExpectNoBar(s, 17);

  Press(1013);
  EXPECT_EQ(ScreenState, ss_MainWindow);
  EXPECT_EQ(TestedNumber, 17);
}

TEST_F(ConjunctionScreenTest, FrameAxesAndFixedTexts) {
  Open();
  const Surface s = Client();
  // Red panel border, 3 pixels centred on (1,1)-(636,438).
  for (const Point p :
       {Point{0, 200}, Point{2, 200}, Point{300, 0}, Point{637, 100}, Point{300, 439}})
    EXPECT_EQ(s.At(p.x, p.y), Red) << p.x << "," << p.y;
  EXPECT_EQ(s.At(3, 200), LightGrey);
  // Number axis y 356..358 from x 37; value axis x 39..41 from y 4.
  EXPECT_EQ(s.At(37, 357), DarkGreen);
  EXPECT_EQ(s.At(630, 357), DarkGreen);
  EXPECT_EQ(s.At(631, 357), LightGrey);
  EXPECT_EQ(s.At(300, 358), DarkGreen);
  EXPECT_EQ(s.At(300, 359), LightGrey);
  EXPECT_EQ(s.At(41, 4), DarkGreen);
  EXPECT_EQ(s.At(40, 3), LightGrey);
  EXPECT_EQ(s.At(42, 200), LightGrey);
  EXPECT_TRUE(ShowsText(s, 414, 5, "Number:", Purple));
  EXPECT_TRUE(ShowsText(s, 505, 5, "Drawn:", Purple));
  EXPECT_TRUE(ShowsText(s, 480, 5, " 1", Yellow));
  EXPECT_TRUE(ShowsText(s, 215, 5, "Past  312  Draws", Maroon));
  ExpectLabel(s, 1, Yellow);
  for (int n : {2, 9, 10, 19, 26}) ExpectLabel(s, n, Maroon);
}

TEST_F(ConjunctionScreenTest, WindowButtonsChangeTheLabel) {
  Open();
  struct Case {
    int button, option;
    const char* title;
  };
  const Case cases[] = {{721, 5, "Past  20  Draws"},
                        {719, 3, "Past  78  Draws"},
                        {720, 4, "Past  39  Draws"},
                        {718, 2, "Past  156  Draws"},
                        {717, 1, "Past  312  Draws"}};
  for (const Case& c : cases) {
    Press(c.button);
    EXPECT_EQ(DrawsToTest, c.option);
    const Surface s = Client();
    EXPECT_TRUE(ShowsText(s, 215, 5, c.title, Maroon));
    // A shorter label leaves nothing of the longer one behind it.
    EXPECT_EQ(CountColour(s, 215 + TextWidth(c.title), 5, 410, 20, Maroon), 0) << c.title;
  }
}

// Each click names the number whose 22-pixel column it falls in, once the repaint has run.
TEST_F(ConjunctionScreenTest, ClickPicksTheNumberOfItsColumn) {
  Open();
  struct Case {
    int x, y, number;  // 7: the number before the click stays
  };
  const Case cases[] = {{71, 200, 1},   {72, 200, 2},   {50, 31, 1},    {93, 392, 2}, {94, 100, 3},
                        {319, 200, 13}, {600, 100, 26}, {619, 392, 26}, {620, 200, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "click " << c.x << "," << c.y);
    TestedNumber = 7;
    ASSERT_TRUE(Drive(desktop()).Click({c.x, c.y}));
    EXPECT_EQ(ConjunctionPickX, c.x);
    EXPECT_EQ(Screen()->UpdateRect(), ChartArea) << "the click asks for the chart area";
    EXPECT_FALSE(Screen()->UpdateErases());
    EXPECT_EQ(TestedNumber, 7) << "the paint picks, not the click";
    desktop().RunUntilIdle();
    EXPECT_EQ(TestedNumber, c.number);
    const Surface s = Client();
    const std::string text = (c.number < 10 ? " " : "") + std::to_string(c.number);
    EXPECT_TRUE(ShowsText(s, 480, 5, text, Yellow));
    ExpectLabel(s, c.number, Yellow);
    ExpectNoBar(s, c.number);
  }
}

TEST_F(ConjunctionScreenTest, APickStaysAcrossRepaintsAndWindows) {
  Open();
  ClickAt(72, 200);
  ASSERT_EQ(TestedNumber, 2);
  TestedNumber = 9;  // e.g. changed behind the screen's back: the pending click wins again
  Press(721);
  EXPECT_EQ(DrawsToTest, 5);
  EXPECT_EQ(TestedNumber, 2);
  const Surface s = Client();
  EXPECT_TRUE(ShowsText(s, 215, 5, "Past  20  Draws", Maroon));
  ExpectLabel(s, 2, Yellow);
  ExpectLabel(s, 9, Maroon);
}

TEST_F(ConjunctionScreenTest, ClicksOutsideTheChartAreIgnoredAndClearThePick) {
  Open();
  const Point outside[] = {{100, 30}, {100, 393}, {49, 200}, {621, 200}};
  for (const Point p : outside) {
    SCOPED_TRACE(testing::Message() << "click " << p.x << "," << p.y);
    ClickAt(72, 200);
    ASSERT_EQ(TestedNumber, 2);
    const Surface before = Client();
    ASSERT_TRUE(Drive(desktop()).Click(p));
    EXPECT_EQ(ConjunctionPickX, 1000);
    EXPECT_TRUE(Screen()->UpdateRect().Empty()) << "nothing is redrawn";
    desktop().RunUntilIdle();
    EXPECT_EQ(TestedNumber, 2);
    EXPECT_EQ(Client().Pixels(), before.Pixels());
    // The pending click is gone: the next repaint keeps whatever number is set.
    TestedNumber = 9;
    Press(718);
    EXPECT_EQ(TestedNumber, 9);
    ExpectLabel(Client(), 9, Yellow);
  }
}

// 26 in row 100 with 1..4 and in row 280 with 5..8: twice in 312 draws, once in the 156, 78 and
// 39 newest, never in the 20 newest.
class ConjunctionTwoDraws : public ConjunctionScreenTest {
 protected:
  void SetUp() override {
    ConjunctionScreenTest::SetUp();
    auto draws = crafted::Background(312, Tested);
    crafted::SetRow(draws, 100, DrawRecord{Tested, 1, 2, 3, 4});
    crafted::SetRow(draws, 280, DrawRecord{5, 6, Tested, 7, 8});
    Load(draws);
    TestedNumber = Tested;
    Open();
  }
};

TEST_F(ConjunctionTwoDraws, DrawnCountAndTimeOrTimes) {
  struct Case {
    int button;
    const char* drawn;
    const char* times;
    int timesX;
  };
  const Case cases[] = {{717, "  2", "Times", 588},
                        {718, "  1", "Time", 590},
                        {720, "  1", "Time", 590},
                        {721, "  0", "Times", 588},
                        {719, "  1", "Time", 590}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "button " << c.button);
    Press(c.button);
    const Surface s = Client();
    EXPECT_TRUE(ShowsText(s, 558, 5, c.drawn, Yellow));
    EXPECT_TRUE(ShowsText(s, c.timesX, 5, c.times, Purple));
    // Nothing else between "Drawn:" and the panel's edge: no stale "s", no shifted word.
    EXPECT_EQ(CountColour(s, 583, 5, c.timesX - 1, 20, Purple), 0);
    EXPECT_EQ(CountColour(s, c.timesX + TextWidth(c.times), 5, 634, 20, Purple), 0);
  }
}

TEST_F(ConjunctionTwoDraws, WindowsSeeTheirOwnDrawsOnly) {
  // 39 newest: only row 280 counts, so 5..8 are one unit above the rest (Scale 317).
  Press(720);
  Surface s = Client();
  for (int n = 5; n <= 8; ++n) ExpectBar(s, n, 38);
  for (int n : {1, 4, 9, 25}) ExpectBar(s, n, StubTop);
  // 312 draws: both rows count.
  Press(717);
  s = Client();
  for (int n = 1; n <= 8; ++n) ExpectBar(s, n, 38);
  for (int n : {9, 17, 25}) ExpectBar(s, n, StubTop);
}

// Not drawn in the 20 newest: every count 0, an axis of 0..1 and nothing but stubs.
TEST_F(ConjunctionTwoDraws, NotDrawnGivesStubsOnAOneUnitAxis) {
  Press(721);
  const Surface s = Client();
  EXPECT_TRUE(ShowsText(s, 8, 30, "  1", Purple));
  EXPECT_EQ(s.At(36, 38), Purple);
  EXPECT_EQ(s.At(38, 38), Purple);
  EXPECT_EQ(s.At(35, 38), LightGrey);
  EXPECT_TRUE(ShowsText(s, 8, 348, "  0", Purple));
  // The only other purple on the axis side is those two labels and the tick.
  EXPECT_EQ(CountColour(s, 3, 46, 38, 347, Purple), 0);
  for (int n = 1; n <= 25; ++n) ExpectBar(s, n, StubTop);
  ExpectNoBar(s, Tested);
  EXPECT_EQ(CountColour(s, 3, 3, 636, 394, Magenta), 0) << "no dotted lines";
}

// 26 in 35 draws of the 312: 25 rows that give each other number 4, five rows with 1, 2, 3, 4
// and five with 1, 2, 5, 6. So 1 and 2 have 14, 3..6 have 9, the rest 4: Lowest 4, Highest 14,
// Scale trunc(317 / 10) = 31, LabelEvery 1.
class ConjunctionCraftedBars : public ConjunctionScreenTest {
 protected:
  void SetUp() override {
    ConjunctionScreenTest::SetUp();
    auto draws = crafted::Background(312, Tested);
    int row = 1;
    for (int j = 0; j < 25; ++j) {
      const auto other = [&](int t) { return static_cast<std::uint8_t>((j + t) % 25 + 1); };
      crafted::SetRow(draws, row++, DrawRecord{other(0), Tested, other(1), other(2), other(3)});
    }
    for (int j = 0; j < 5; ++j) crafted::SetRow(draws, row++, DrawRecord{1, 2, 3, 4, Tested});
    for (int j = 0; j < 5; ++j) crafted::SetRow(draws, row++, DrawRecord{Tested, 5, 1, 6, 2});
    Load(draws);
    TestedNumber = Tested;
    Open();
  }
};

TEST_F(ConjunctionCraftedBars, AxisStartsAtTheLowestCount) {
  const Surface s = Client();
  EXPECT_TRUE(ShowsText(s, 558, 5, " 35", Yellow));
  EXPECT_TRUE(ShowsText(s, 588, 5, "Times", Purple));
  EXPECT_TRUE(ShowsText(s, 8, 348, "  4", Purple));
  // Values 5..14 at 31 pixels a unit; 15 would stand at a height of 341, above the last label.
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE(testing::Message() << "value " << 4 + k);
    EXPECT_TRUE(ShowsText(s, 8, 347 - 31 * k, Right3(4 + k), Purple));
    EXPECT_EQ(s.At(36, 355 - 31 * k), Purple);
    EXPECT_EQ(s.At(38, 355 - 31 * k), Purple);
    EXPECT_EQ(s.At(35, 355 - 31 * k), LightGrey);
    EXPECT_EQ(s.At(36, 354 - 31 * k), LightGrey);
  }
  EXPECT_EQ(CountColour(s, 3, 3, 38, 20, Purple), 0) << "no label for 15";
}

TEST_F(ConjunctionCraftedBars, BarsRiseFromTheLowestCount) {
  const Surface s = Client();
  ExpectBar(s, 1, 45);  // 10 units above Lowest
  ExpectBar(s, 2, 45);
  for (int n = 3; n <= 6; ++n) ExpectBar(s, n, 200);       // 5 units
  for (int n = 7; n <= 25; ++n) ExpectBar(s, n, StubTop);  // at Lowest: stubs
  ExpectNoBar(s, Tested);
  EXPECT_EQ(s.At(BarX(7), 353), LightGrey);
  // The dotted lines join the tops to the value axis from x 44; bars drawn later cover them.
  EXPECT_GT(CountColour(s, 44, 45, 59, 45, Magenta), 5);
  EXPECT_EQ(s.At(43, 45), LightGrey);
  EXPECT_EQ(s.At(44, 45), Magenta) << "the line's first point is set";
  EXPECT_GT(CountColour(s, 63, 45, 81, 45, Magenta), 5) << "2's line between bars 1 and 2";
  EXPECT_EQ(s.At(BarX(1), 200), Navy) << "bar 1 covers the lines at 200";
  EXPECT_EQ(s.At(BarX(1) + 1, 200), Navy);
  EXPECT_GT(CountColour(s, 151, 200, 169, 200, Magenta), 5) << "6's line";
  EXPECT_EQ(CountColour(s, 173, 200, 636, 200, Magenta), 0);
  EXPECT_EQ(CountColour(s, 85, 46, 636, 199, Magenta), 0);
  EXPECT_EQ(CountColour(s, 44, 201, 636, 356, Magenta), 0) << "stubs have no dotted line";
}

TEST_F(ConjunctionCraftedBars, PickedNumberLeavesItsOwnColumnOut) {
  ClickAt(BarX(3), 300);  // 3's column
  ASSERT_EQ(TestedNumber, 3);
  const Surface s = Client();
  ExpectNoBar(s, 3);
  ExpectLabel(s, 3, Yellow);
  ExpectLabel(s, Tested, Maroon);
  // 3 is in the five draws with 1, 2, 4 and 26, in four of the 25 rows, and in the background's
  // rows 36..312 at every archive index divisible by 5 (35, 40, ... 310): 56.
  EXPECT_TRUE(ShowsText(s, 558, 5, " 65", Yellow));
  EXPECT_TRUE(ShowsText(s, 480, 5, " 3", Yellow));
  EXPECT_GT(CountColour(s, BarX(Tested) - 1, 5, BarX(Tested) + 1, 356, Navy), 0);
}

// 26 in 25 draws, each with four of 1..25 in a cycle: every other number comes with it 4 times,
// so Highest equals Lowest. The chart takes that as a one-unit axis 4..5 and draws only stubs.
TEST_F(ConjunctionScreenTest, AllOtherCountsEqualDrawStubsOnAOneUnitAxis) {
  auto draws = crafted::Background(312, Tested);
  for (int j = 0; j < 25; ++j) {
    const auto other = [&](int t) { return static_cast<std::uint8_t>((j + t) % 25 + 1); };
    crafted::SetRow(draws, 200 + j, DrawRecord{other(0), other(1), Tested, other(2), other(3)});
  }
  Load(draws);
  TestedNumber = Tested;
  Open();
  const Surface s = Client();
  EXPECT_TRUE(ShowsText(s, 558, 5, " 25", Yellow));
  EXPECT_TRUE(ShowsText(s, 8, 30, "  5", Purple));
  EXPECT_EQ(s.At(36, 38), Purple);
  EXPECT_TRUE(ShowsText(s, 8, 348, "  4", Purple));
  EXPECT_EQ(CountColour(s, 3, 46, 38, 347, Purple), 0);
  for (int n = 1; n <= 25; ++n) ExpectBar(s, n, StubTop);
  ExpectNoBar(s, Tested);
  EXPECT_EQ(CountColour(s, 3, 3, 636, 394, Magenta), 0) << "no dotted lines";
}

TEST_F(ConjunctionScreenTest, GoldenNumberOne) {
  Open();
  ASSERT_EQ(TestedNumber, 1);
  EXPECT_GOLDEN(Frame(), "analyses_conjunction_analyzer");
}

TEST_F(ConjunctionScreenTest, GoldenNumberThirteen) {
  Open();
  ClickAt(BarX(13), 200);
  ASSERT_EQ(TestedNumber, 13);
  EXPECT_GOLDEN(Frame(), "analyses_conjunction_analyzer_13");
}

}  // namespace
