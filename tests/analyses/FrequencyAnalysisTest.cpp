// Tests of the Frequency Analyzer's figures: counts per window, scale and step, ticks, bars.
#include <gtest/gtest.h>

#include <string>

#include "CraftedHistory.h"
#include "analyses/FrequencyAnalysis.h"

namespace {

using crafted::HistoryTest;

// ---- scale and step rules ----

struct ScaleCase {
  int hi, lo, scale, step;
};

TEST(FrequencyScale, FollowsTheCountSpan) {
  const ScaleCase cases[] = {
      {8, 1, 47, 1},    // 331 / 7 = 47.3
      {75, 45, 11, 2},  // 331 / 30 = 11.03
      {20, 1, 17, 1},   // a span of 19: every tick labelled
      {21, 1, 16, 2},   // a span of 20
      {37, 0, 8, 3},    // 331 / 37 = 8.9; 16 / 8 is exactly 2, so step 3
      {41, 0, 8, 3},    // 331 / 41 = 8.07
      {42, 0, 7, 3},    // 331 / 42 = 7.88
      {36, 0, 9, 2},    // 331 / 36 = 9.19
      {60, 0, 5, 4},    // 331 / 60 = 5.5
      {80, 0, 4, 5},   {100, 0, 3, 6},   {150, 0, 2, 9}, {312, 0, 1, 17},  // 331 / 312 = 1.06
      {2, 1, 331, 1},  {60, 60, 331, 1},  // all counts equal: taken as a one-unit span
  };
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "lo " << c.lo << " hi " << c.hi);
    const int scale = FrequencyScale(c.hi, c.lo);
    EXPECT_EQ(scale, c.scale);
    EXPECT_EQ(FrequencyStep(scale), c.step);
  }
}

TEST(FrequencyStep, BandsOfScale) {
  const std::pair<int, int> cases[] = {{331, 1}, {17, 1}, {16, 2}, {9, 2}, {8, 3}, {6, 3},
                                       {5, 4},   {4, 5},  {3, 6},  {2, 9}, {1, 17}};
  for (auto [scale, step] : cases) EXPECT_EQ(FrequencyStep(scale), step) << "scale " << scale;
}

// ---- the built-in draws ----

class FrequencyBuiltIn : public HistoryTest {};

TEST_F(FrequencyBuiltIn, TwentyDrawsRangeOneToEight) {
  const FrequencyFigures f = ComputeFrequencyFigures(5);
  EXPECT_EQ(f.title, "Past  20  Draws");
  EXPECT_EQ(f.lo, 1);
  EXPECT_EQ(f.hi, 8);
  EXPECT_EQ(f.scale, 47);
  EXPECT_EQ(f.step, 1);
  ASSERT_EQ(f.ticks.size(), 7u);
  for (int k = 1; k <= 7; ++k) {
    const FrequencyTick& t = f.ticks[static_cast<std::size_t>(k - 1)];
    SCOPED_TRACE(k);
    EXPECT_EQ(t.height, 47 * k);
    EXPECT_EQ(t.lineY, 355 - 47 * k);
    EXPECT_EQ(t.textY, 347 - 47 * k);
    EXPECT_TRUE(t.labelled);
    EXPECT_EQ(t.label, "  " + std::to_string(k + 1));
  }
  EXPECT_EQ(f.ticks.front().lineY, 308);
  EXPECT_EQ(f.ticks.back().lineY, 26);
  EXPECT_EQ(f.baseLabel, "  1");

  int total = 0;
  bool sawEight = false, sawOne = false;
  for (int v = 1; v <= 26; ++v) {
    const int c = f.count[static_cast<std::size_t>(v)];
    const FrequencyBar& b = f.bars[static_cast<std::size_t>(v)];
    total += c;
    EXPECT_EQ(b.x, 22 * v + 39);
    if (c == 8) {
      sawEight = true;
      EXPECT_EQ(b.top, 26);
      EXPECT_TRUE(b.dotted);
    }
    if (c == 1) {
      sawOne = true;
      EXPECT_EQ(b.top, 356);  // just the one-pixel mark under the base line
      EXPECT_FALSE(b.dotted);
    }
  }
  EXPECT_EQ(total, 100);  // 20 draws of five numbers
  EXPECT_TRUE(sawEight);
  EXPECT_TRUE(sawOne);
}

TEST_F(FrequencyBuiltIn, ThreeHundredTwelveDrawsRangeFortyFiveToSeventyFive) {
  const FrequencyFigures f = ComputeFrequencyFigures(1);
  EXPECT_EQ(f.title, "Past  312  Draws");
  EXPECT_EQ(f.lo, 45);
  EXPECT_EQ(f.hi, 75);
  EXPECT_EQ(f.scale, 11);
  EXPECT_EQ(f.step, 2);
  ASSERT_EQ(f.ticks.size(), 30u);  // 30 * 11 = 330 < 335; 31 * 11 does not fit
  for (int k = 1; k <= 30; ++k) {
    const FrequencyTick& t = f.ticks[static_cast<std::size_t>(k - 1)];
    const int m = 45 + k;
    SCOPED_TRACE(m);
    EXPECT_EQ(t.value, m);
    EXPECT_EQ(t.lineY, 355 - 11 * k);
    EXPECT_EQ(t.labelled, m % 2 == 0);
    EXPECT_EQ(t.label, m % 2 == 0 ? " " + std::to_string(m) : "");
  }
  EXPECT_EQ(f.ticks.front().label, " 46");
  EXPECT_EQ(f.ticks[28].label, " 74");
  EXPECT_EQ(f.baseLabel, " 45");
  int total = 0;
  for (int v = 1; v <= 26; ++v) total += f.count[static_cast<std::size_t>(v)];
  EXPECT_EQ(total, 312 * 5);
}

TEST_F(FrequencyBuiltIn, TitleByOption) {
  const std::pair<int, const char*> cases[] = {{1, "Past  312  Draws"}, {2, "Past  156  Draws"},
                                               {3, "Past  78  Draws"},  {4, "Past  39  Draws"},
                                               {5, "Past  20  Draws"},  {6, ""}};
  for (auto [option, title] : cases)
    EXPECT_EQ(ComputeFrequencyFigures(option).title, title) << "option " << option;
}

// ---- crafted histories ----

class FrequencyCrafted : public HistoryTest {};

// Number 26 only in rows 292 and 293: the 20-draw window starts at 293, the 39-draw one at 274.
TEST_F(FrequencyCrafted, WindowsStartAtTheirFirstRow) {
  auto draws = crafted::Background(400, 26);
  crafted::PlaceAtRow(draws, 292, 26);
  crafted::PlaceAtRow(draws, 293, 26);
  crafted::PlaceAtRow(draws, 156, 26);  // only in the 312-draw window
  Load(draws);
  const int expected[6] = {0, 3, 2, 2, 2, 1};
  for (int option = 1; option <= 5; ++option) {
    const FrequencyFigures f = ComputeFrequencyFigures(option);
    EXPECT_EQ(f.count[26], expected[option]) << "option " << option;
  }
  // 26 is the least drawn in the 20 draws, so its bar is the stub and the axis starts at 1.
  const FrequencyFigures f = ComputeFrequencyFigures(5);
  EXPECT_EQ(f.lo, 1);
  EXPECT_EQ(f.bars[26].top, 356);
  EXPECT_FALSE(f.bars[26].dotted);
}

// The background spreads 312 * 5 numbers over 1..25 in turn: 1..10 come 63 times, 11..25
// 62 times, 26 never. 331 / 63 gives 5 pixels a unit, and 67 * 5 = 335 is one tick too high.
TEST_F(FrequencyCrafted, TicksStopBelow335) {
  Load(crafted::Background(312, 26));
  const FrequencyFigures f = ComputeFrequencyFigures(1);
  EXPECT_EQ(f.count[1], 63);
  EXPECT_EQ(f.count[11], 62);
  EXPECT_EQ(f.lo, 0);
  EXPECT_EQ(f.hi, 63);
  EXPECT_EQ(f.scale, 5);
  EXPECT_EQ(f.step, 4);
  ASSERT_EQ(f.ticks.size(), 66u);
  EXPECT_EQ(f.ticks.back().height, 330);
  EXPECT_EQ(f.ticks.back().lineY, 25);
  EXPECT_FALSE(f.ticks.back().labelled);  // 66 is no multiple of 4
  EXPECT_EQ(f.ticks[63].label, " 64");
  EXPECT_EQ(f.ticks[3].label, "  4");
  EXPECT_EQ(f.ticks[2].label, "");
  EXPECT_EQ(f.baseLabel, "  0");
  EXPECT_EQ(f.bars[1].height, 315);
  EXPECT_EQ(f.bars[1].top, 40);
  EXPECT_EQ(f.bars[26].top, 356);
}

// Draw i holds 5i+1 .. 5i+5 (mod 26): every 26 draws each number comes 5 times, so in 312,
// 156 and 78 draws all 26 counts are equal.
std::vector<DrawRecord> EvenHistory(int count) {
  std::vector<DrawRecord> draws(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    for (int j = 0; j < 5; ++j)
      draws[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
          static_cast<std::uint8_t>((5 * i + j) % 26 + 1);
  return draws;
}

TEST_F(FrequencyCrafted, AllCountsEqualDrawsAOneUnitAxisOfStubs) {
  Load(EvenHistory(312));
  struct Case {
    int option, each;
    const char* base;
  };
  const Case cases[] = {{1, 60, " 60"}, {2, 30, " 30"}, {3, 15, " 15"}};
  for (auto [option, each, base] : cases) {
    SCOPED_TRACE(option);
    const FrequencyFigures f = ComputeFrequencyFigures(option);
    for (int v = 1; v <= 26; ++v) EXPECT_EQ(f.count[static_cast<std::size_t>(v)], each);
    EXPECT_EQ(f.hi, each);
    EXPECT_EQ(f.lo, each);
    EXPECT_EQ(f.scale, 331);
    EXPECT_EQ(f.step, 1);
    ASSERT_EQ(f.ticks.size(), 1u);
    EXPECT_EQ(f.ticks[0].value, each + 1);
    EXPECT_EQ(f.ticks[0].lineY, 24);
    EXPECT_TRUE(f.ticks[0].labelled);
    EXPECT_EQ(f.baseLabel, base);
    for (int v = 1; v <= 26; ++v) {
      EXPECT_EQ(f.bars[static_cast<std::size_t>(v)].top, 356);
      EXPECT_FALSE(f.bars[static_cast<std::size_t>(v)].dotted);
    }
  }
}

}  // namespace
