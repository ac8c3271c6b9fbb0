// Tests of the Conjunction Analyzer's figures: joint counts, Drawn, scale, axis, bars, click pick.
#include <gtest/gtest.h>

#include <vector>

#include "CraftedHistory.h"
#include "analyses/ConjunctionAnalysis.h"

namespace {

// Checks the numbers behind the conjunction chart in two ways. Tables of cases drive the small
// functions that turn a click into a kept x, a kept x into a number and a count span into a scale.
// The crafted tests fill 312 rows with background draws, plant 26 in chosen rows, load them and
// check the figures computed from them. Loading must come first, because the computation is handed
// no draws of its own. Row 312 is the newest, so a shorter window starts at a higher row.
constexpr int Tested = 26;

// ---- the click and the pick ----

TEST(ConjunctionClick, KeepsOnlyClicksInTheChart) {
  struct Case {
    int x, y, kept;
  };
  // The accepted area includes its edges, x 50 to 620 and y 31 to 392. Each rejected case has one
  // coordinate a single pixel outside and gives 1000 instead of its x.
  const Case cases[] = {
      {71, 200, 71},   {72, 200, 72},    {50, 31, 50},    {620, 392, 620},
      {49, 200, 1000}, {621, 200, 1000}, {100, 30, 1000}, {100, 393, 1000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ConjunctionClickPickX(c.x, c.y), c.kept) << c.x << "," << c.y;
}

TEST(ConjunctionPick, ColumnsOfTwentyTwoPixels) {
  // The number is (x - 50) / 22 + 1 in whole numbers: 71 gives 21 / 22 + 1 = 1 and 72 gives 22 /
  // 22 + 1 = 2. The 7 passed below is the number under test, which comes back when the pick is not
  // usable.
  const std::pair<int, int> cases[] = {
      {50, 1},
      {71, 1},
      {72, 2},
      {93, 2},
      {94, 3},
      {303, 12},
      {600, 26},
      {619, 26},
      {620, 7},  // accepted by the click, but the paint picks only below 620
      {ConjunctionNoPick, 7},
  };
  for (auto [pickX, number] : cases)
    EXPECT_EQ(ConjunctionPickedNumber(pickX, 7), number) << "pick x " << pickX;
}

TEST(ConjunctionScale, FollowsTheCountSpan) {
  struct Case {
    int highest, lowest, scale, labelEvery;
  };
  // The scale is 317 divided by the span, rounded down but at least 1: a span of 19 gives 16, and
  // 400 would give 0 but is held at 1. The label step is the smallest that covers 17 pixels, so
  // scale 17 labels each value and scale 16 each second one.
  const Case cases[] = {
      {1, 0, 317, 1}, {100, 0, 3, 6},  {130, 30, 3, 6}, {2, 0, 158, 1}, {18, 0, 17, 1},
      {19, 0, 16, 2}, {317, 0, 1, 17}, {400, 0, 1, 17}, {4, 4, 317, 1},  // every other count equal:
                                                                         // taken as a one-unit span
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lowest << ".." << c.highest);
    const int scale = ConjunctionScale(c.highest, c.lowest);
    EXPECT_EQ(scale, c.scale);
    EXPECT_EQ(ConjunctionLabelEvery(scale), c.labelEvery);
  }
}

// ---- crafted histories ----

class ConjunctionCrafted : public crafted::HistoryTest {};

TEST_F(ConjunctionCrafted, NumberNotDrawnInTheWindow) {
  auto draws = crafted::Background(312, Tested);
  crafted::PlaceAtRow(draws, 100, Tested);  // drawn, but not in the 20 newest
  Load(draws);
  const ConjunctionFigures f = ComputeConjunctionFigures(5, Tested, ConjunctionNoPick);
  EXPECT_EQ(f.testedNumber, Tested);
  EXPECT_EQ(f.drawn, 0);
  EXPECT_EQ(f.drawnText, "  0");
  EXPECT_EQ(f.timesText, "Times");
  EXPECT_EQ(f.timesX, 588);
  for (int n = 1; n <= 26; ++n) EXPECT_EQ(f.count[static_cast<std::size_t>(n)], 0) << n;
  // With all counts at zero the highest is still 1, which keeps the span at 1 and the scale at
  // 317. A second tick would be 634 high, past the limit of 340, so one remains.
  EXPECT_EQ(f.highest, 1);
  EXPECT_EQ(f.lowest, 0);
  EXPECT_EQ(f.scale, 317);
  EXPECT_EQ(f.labelEvery, 1);
  ASSERT_EQ(f.ticks.size(), 1u);
  EXPECT_EQ(f.ticks[0].label, "  1");
  EXPECT_EQ(f.ticks[0].textY, 30);
  EXPECT_EQ(f.ticks[0].lineY, 38);
  EXPECT_EQ(f.footLabel, "  0");
  for (int n = 1; n <= 25; ++n) {
    const ConjunctionBar& b = f.bars[static_cast<std::size_t>(n)];
    EXPECT_TRUE(b.shown);
    EXPECT_EQ(b.x, 22 * n + 39);
    // Heights are measured up from 355; a bar without height is put one pixel lower and has no
    // dots.
    EXPECT_EQ(b.top, 356);
    EXPECT_FALSE(b.dotted);
  }
  EXPECT_FALSE(f.bars[Tested].shown);
}

// Row 293 (the oldest of the 20 newest) holds 26 with 1..4, row 292 holds it with 5..8.
class ConjunctionOnceOrTwice : public ConjunctionCrafted {
 protected:
  // The 20-draw window begins between these two rows, so a window one row too long would count 26
  // twice. 26 sits in a different slot in each row, and the result must not depend on the slot.
  void SetUp() override {
    auto draws = crafted::Background(312, Tested);
    crafted::SetRow(draws, 293, DrawRecord{3, Tested, 1, 4, 2});
    crafted::SetRow(draws, 292, DrawRecord{5, 6, 7, 8, Tested});
    Load(draws);
  }
};

TEST_F(ConjunctionOnceOrTwice, DrawnOnceInTwentyDraws) {
  const ConjunctionFigures f = ComputeConjunctionFigures(5, Tested, ConjunctionNoPick);
  EXPECT_EQ(f.drawn, 1);
  EXPECT_EQ(f.drawnText, "  1");
  EXPECT_EQ(f.timesText, "Time");
  EXPECT_EQ(f.timesX, 590);
  for (int n = 1; n <= 26; ++n)
    EXPECT_EQ(f.count[static_cast<std::size_t>(n)], n <= 4 ? 1 : 0) << n;
  EXPECT_EQ(f.count[Tested], 0);  // cleared after giving Drawn
  EXPECT_EQ(f.highest, 1);
  EXPECT_EQ(f.lowest, 0);
  for (int n = 1; n <= 25; ++n) {
    const ConjunctionBar& b = f.bars[static_cast<std::size_t>(n)];
    EXPECT_EQ(b.top, n <= 4 ? 38 : 356) << n;
    EXPECT_EQ(b.dotted, n <= 4) << n;
  }
}

TEST_F(ConjunctionOnceOrTwice, TheLongerWindowSeesBoth) {
  const ConjunctionFigures f = ComputeConjunctionFigures(4, Tested, ConjunctionNoPick);
  EXPECT_EQ(f.drawn, 2);
  EXPECT_EQ(f.drawnText, "  2");
  EXPECT_EQ(f.timesText, "Times");
  for (int n = 1; n <= 25; ++n)
    EXPECT_EQ(f.count[static_cast<std::size_t>(n)], n <= 8 ? 1 : 0) << n;
  EXPECT_EQ(f.title, "Past  39  Draws");
}

TEST_F(ConjunctionOnceOrTwice, PickedNumberStaysAcrossWindows) {
  for (int option = 1; option <= 5; ++option) {
    // x 72 lies in the second column, so 2 replaces 26 as the number under test: 2 loses its bar
    // and 26 gains one.
    const ConjunctionFigures f = ComputeConjunctionFigures(option, Tested, 72);
    EXPECT_EQ(f.testedNumber, 2) << option;
    for (int n = 1; n <= 26; ++n)
      EXPECT_EQ(f.highlighted[static_cast<std::size_t>(n)], n == 2) << n;
    EXPECT_EQ(f.numberText, " 2");
    EXPECT_FALSE(f.bars[2].shown);
    EXPECT_TRUE(f.bars[Tested].shown);
  }
  // Of the 20 newest draws only row 293 holds 26, and it holds 2 as well.
  EXPECT_EQ(ComputeConjunctionFigures(5, Tested, 72).count[Tested], 1);
}

// 26 with 1 in 100 draws, the other three numbers of those draws taken in turn from 2..24,
// and 25 never with it: Highest 100, Lowest 0.
TEST_F(ConjunctionCrafted, SpanOfOneHundredLabelsEverySixth) {
  auto draws = crafted::Background(312, Tested);
  for (int j = 0; j < 100; ++j) {
    // Over the whole loop 3 * j + t runs once through 0 to 299, so the numbers 2 to 24 come up 13
    // or 14 times each, far below the 100 of number 1. The three values in one draw are
    // consecutive modulo 23 and cannot coincide.
    const auto other = [&](int t) { return static_cast<std::uint8_t>(2 + (3 * j + t) % 23); };
    crafted::SetRow(draws, 1 + 3 * j, DrawRecord{Tested, 1, other(0), other(1), other(2)});
  }
  // The background's draws with 25 must not hold 26: it never does.
  Load(draws);
  const ConjunctionFigures f = ComputeConjunctionFigures(1, Tested, ConjunctionNoPick);
  EXPECT_EQ(f.drawn, 100);
  EXPECT_EQ(f.drawnText, "100");
  EXPECT_EQ(f.highest, 100);
  EXPECT_EQ(f.lowest, 0);
  EXPECT_EQ(f.scale, 3);
  EXPECT_EQ(f.labelEvery, 6);
  // Values 6, 12, ... 108 (3 * 113 = 339 is the last height below 340).
  ASSERT_EQ(f.ticks.size(), 18u);
  for (std::size_t i = 0; i < f.ticks.size(); ++i) {
    const int v = 6 * static_cast<int>(i + 1);
    EXPECT_EQ(f.ticks[i].value, v);
    EXPECT_EQ(f.ticks[i].height, 3 * v);
    EXPECT_EQ(f.ticks[i].textY, 347 - 3 * v);
    EXPECT_EQ(f.ticks[i].lineY, 355 - 3 * v);
  }
  EXPECT_EQ(f.ticks.front().label, "  6");
  EXPECT_EQ(f.ticks.back().label, "108");
  EXPECT_EQ(f.bars[1].height, 300);
  EXPECT_EQ(f.bars[1].top, 55);
  EXPECT_TRUE(f.bars[1].dotted);
  EXPECT_EQ(f.bars[25].top, 356);
  EXPECT_FALSE(f.bars[25].dotted);
}

// 26 with 1 in 200 draws: one pixel a unit, labels every 17th value; 340 would be the next
// label, but a label must stand below a height of 340.
TEST_F(ConjunctionCrafted, LabelsStopBelowAHeightOf340) {
  auto draws = crafted::Background(312, Tested);
  for (int j = 0; j < 200; ++j) {
    // Here 3 * j + t reaches 599, so 2 to 24 come up at most 27 times and 1 alone sets the
    // highest. 25 is left out, which keeps the lowest at 0.
    const auto other = [&](int t) { return static_cast<std::uint8_t>(2 + (3 * j + t) % 23); };
    crafted::SetRow(draws, 1 + j, DrawRecord{other(0), Tested, other(1), 1, other(2)});
  }
  Load(draws);
  const ConjunctionFigures f = ComputeConjunctionFigures(1, Tested, ConjunctionNoPick);
  EXPECT_EQ(f.drawn, 200);
  EXPECT_EQ(f.highest, 200);
  EXPECT_EQ(f.lowest, 0);
  EXPECT_EQ(f.scale, 1);
  EXPECT_EQ(f.labelEvery, 17);
  ASSERT_EQ(f.ticks.size(), 19u);
  EXPECT_EQ(f.ticks.back().value, 323);
  EXPECT_EQ(f.ticks.back().textY, 24);
  EXPECT_EQ(f.ticks.back().label, "323");
  EXPECT_EQ(f.bars[1].top, 155);
}

// 25 draws of 26 with four of 1..25 in a cycle: every other number comes with it 4 times.
TEST_F(ConjunctionCrafted, AllOtherCountsEqualDrawAOneUnitAxisOfStubs) {
  auto draws = crafted::Background(312, Tested);
  for (int j = 0; j < 25; ++j) {
    // Each number comes up once for each t: number 1, for example, at j 0, 24, 23 and 22.
    const auto other = [&](int t) { return static_cast<std::uint8_t>((j + t) % 25 + 1); };
    crafted::SetRow(draws, 200 + j, DrawRecord{other(0), other(1), Tested, other(2), other(3)});
  }
  Load(draws);
  const ConjunctionFigures f = ComputeConjunctionFigures(1, Tested, ConjunctionNoPick);
  EXPECT_EQ(f.drawn, 25);
  for (int n = 1; n <= 25; ++n) EXPECT_EQ(f.count[static_cast<std::size_t>(n)], 4) << n;
  EXPECT_EQ(f.highest, 4);
  // The count of 26 itself is cleared to 0, so a lowest of 4 shows that the tested number is left
  // out of the span.
  EXPECT_EQ(f.lowest, 4);
  EXPECT_EQ(f.scale, 317);
  EXPECT_EQ(f.labelEvery, 1);
  ASSERT_EQ(f.ticks.size(), 1u);
  // Labels count up from the lowest value, not from zero: the foot is 4 and the only tick is 4 + 1
  // = 5.
  EXPECT_EQ(f.ticks[0].label, "  5");
  EXPECT_EQ(f.ticks[0].textY, 30);
  EXPECT_EQ(f.footLabel, "  4");
  for (int n = 1; n <= 25; ++n) {
    EXPECT_EQ(f.bars[static_cast<std::size_t>(n)].top, 356) << n;
    EXPECT_FALSE(f.bars[static_cast<std::size_t>(n)].dotted) << n;
  }
}

TEST_F(ConjunctionCrafted, WindowTitles) {
  // Each window is half the one before it, with half of 39 rounded up to 20.
  const std::pair<int, const char*> cases[] = {{1, "Past  312  Draws"},
                                               {2, "Past  156  Draws"},
                                               {3, "Past  78  Draws"},
                                               {4, "Past  39  Draws"},
                                               {5, "Past  20  Draws"}};
  for (auto [option, title] : cases)
    EXPECT_EQ(ComputeConjunctionFigures(option, 1, ConjunctionNoPick).title, title) << option;
}

}  // namespace
