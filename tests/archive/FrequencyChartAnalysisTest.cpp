// Tests of the Frequency Chart figures: counts up to the picked draw, scale, axis labels, bars.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "archive/FrequencyChartAnalysis.h"
#include "history/DrawHistory.h"

namespace {

class FrequencyChart : public ::testing::Test {
 protected:
  void SetUp() override { LoadBuiltInHistory(); }
  void TearDown() override { LoadBuiltInHistory(); }
};

std::vector<std::int16_t> LabelledValues(const FrequencyChartFigures& f) {
  std::vector<std::int16_t> values;
  for (const FrequencyChartTick& t : f.Ticks)
    if (t.Labelled) values.push_back(t.Value);
  return values;
}

TEST_F(FrequencyChart, FirstDrawAlone) {
  const FrequencyChartFigures f = FrequencyChartFiguresOf(0);
  const std::set<int> drawn = {6, 8, 14, 22, 26};
  for (int n = 1; n <= 26; ++n) EXPECT_EQ(f.DrawCounts[n], drawn.count(n) ? 1 : 0) << n;
  EXPECT_EQ(f.Min, 0);
  EXPECT_EQ(f.Max, 1);
  EXPECT_DOUBLE_EQ(f.Scale, 331.0);
  EXPECT_EQ(f.LabelStep, 1);

  ASSERT_EQ(f.Ticks.size(), 1u);
  EXPECT_EQ(f.Ticks[0].Value, 1);
  EXPECT_EQ(f.Ticks[0].Offset, 331);
  EXPECT_EQ(f.Ticks[0].Y, 24);
  EXPECT_TRUE(f.Ticks[0].Labelled);
  EXPECT_EQ(f.Ticks[0].Label, "   1");
  EXPECT_EQ(f.Ticks[0].LabelY, 16);
  EXPECT_EQ(f.BaselineLabel, "   0");

  for (int n = 1; n <= 26; ++n) {
    const FrequencyChartBar& bar = f.Bars[n];
    EXPECT_EQ(bar.X, 22 * n + 39);
    if (drawn.count(n)) {
      EXPECT_EQ(bar.Height, 331) << n;
      EXPECT_EQ(bar.Top, 24) << n;
      EXPECT_TRUE(bar.Guide) << n;
    } else {
      EXPECT_EQ(bar.Height, 0) << n;
      EXPECT_EQ(bar.Top, 356) << n;  // a stub below the baseline
      EXPECT_FALSE(bar.Guide) << n;
    }
  }
}

TEST_F(FrequencyChart, TwoDrawsCountTheSharedNumberTwice) {
  // Draws 1 and 2: 6, 8, 14, 22, 26 and 1, 10, 18, 21, 22.
  const FrequencyChartFigures f = FrequencyChartFiguresOf(1);
  EXPECT_EQ(f.DrawCounts[22], 2);
  EXPECT_EQ(f.DrawCounts[1], 1);
  EXPECT_EQ(f.DrawCounts[2], 0);
  EXPECT_EQ(f.Max, 2);
  EXPECT_DOUBLE_EQ(f.Scale, 165.5);
  EXPECT_EQ(f.LabelStep, 1);
  ASSERT_EQ(f.Ticks.size(), 2u);
  EXPECT_EQ(f.Ticks[0].Offset, 165);
  EXPECT_EQ(f.Ticks[0].Label, "   1");
  EXPECT_EQ(f.Ticks[1].Offset, 331);
  EXPECT_EQ(f.Ticks[1].Label, "   2");
  EXPECT_EQ(f.Bars[22].Top, 24);
  EXPECT_EQ(f.Bars[1].Height, 165);
  EXPECT_EQ(f.Bars[1].Top, 190);
}

TEST_F(FrequencyChart, WholeBuiltInArchive) {
  const FrequencyChartFigures f = FrequencyChartFiguresOf(1028);
  int total = 0;
  for (int n = 1; n <= 26; ++n) total += f.DrawCounts[n];
  EXPECT_EQ(total, 5 * 1029);
  EXPECT_EQ(f.Min, 172);
  EXPECT_EQ(f.DrawCounts[13], 172);
  EXPECT_EQ(f.Max, 224);
  EXPECT_EQ(f.DrawCounts[9], 224);
  EXPECT_DOUBLE_EQ(f.Scale, 331.0 / 52.0);
  EXPECT_EQ(f.LabelStep, 3);  // 16 / 6.37 = 2.51
  EXPECT_EQ(f.BaselineLabel, " 172");

  // One tick per value from 173; from 335 pixels up nothing is drawn, so 224 is the last.
  ASSERT_FALSE(f.Ticks.empty());
  EXPECT_EQ(f.Ticks.front().Value, 173);
  EXPECT_EQ(f.Ticks.front().Offset, 6);
  EXPECT_FALSE(f.Ticks.front().Labelled);
  EXPECT_EQ(f.Ticks.back().Value, 224);
  for (const FrequencyChartTick& t : f.Ticks) EXPECT_LT(t.Offset, 335);

  const std::vector<std::int16_t> labels = LabelledValues(f);
  ASSERT_GE(labels.size(), 3u);
  EXPECT_EQ(labels[0], 174);
  EXPECT_EQ(labels[1], 177);
  EXPECT_EQ(labels[2], 180);
  EXPECT_EQ(labels.back(), 222);
  const FrequencyChartTick& t174 = f.Ticks[1];
  ASSERT_EQ(t174.Value, 174);
  EXPECT_EQ(t174.Offset, 12);  // trunc(2 * 6.365)
  EXPECT_EQ(t174.Y, 343);
  EXPECT_EQ(t174.LabelY, 335);
  EXPECT_EQ(t174.Label, " 174");
  EXPECT_EQ(f.Ticks[4].Value, 177);
  EXPECT_EQ(f.Ticks[4].Offset, 31);
  EXPECT_EQ(f.Ticks[7].Value, 180);
  EXPECT_EQ(f.Ticks[7].Offset, 50);

  EXPECT_EQ(f.Bars[13].Top, 356);
  EXPECT_FALSE(f.Bars[13].Guide);
  EXPECT_EQ(f.Bars[9].Top, 24);
  EXPECT_TRUE(f.Bars[9].Guide);
  for (int n = 1; n <= 26; ++n) EXPECT_EQ(f.Bars[n].Guide, f.DrawCounts[n] != 172) << n;
}

TEST_F(FrequencyChart, WideSpreadKeepsAScaleOfATenth) {
  // 4000 draws of 1..5: a spread of 4000, where 331 / 4000 would be below 0.1.
  ASSERT_TRUE(LoadHistory(std::vector<DrawRecord>(4000, DrawRecord{1, 2, 3, 4, 5})));
  const FrequencyChartFigures f = FrequencyChartFiguresOf(3999);
  EXPECT_EQ(f.Min, 0);
  EXPECT_EQ(f.Max, 4000);
  EXPECT_DOUBLE_EQ(f.Scale, 0.1);
  EXPECT_EQ(f.LabelStep, 161);
  std::vector<std::int16_t> expected;
  for (int v = 161; v <= 3220; v += 161) expected.push_back(static_cast<std::int16_t>(v));
  EXPECT_EQ(LabelledValues(f), expected);
  EXPECT_EQ(f.Bars[1].Height, 400);
  EXPECT_EQ(f.Bars[1].Top, -45);  // above the window: the chart clips it
  EXPECT_EQ(f.Bars[6].Top, 356);
}

TEST_F(FrequencyChart, EqualCountsStillGiveAChart) {
  // Draw i holds 5i + 1 .. 5i + 5 wrapped at 26: every number five times.
  std::vector<DrawRecord> draws;
  for (int i = 0; i < 26; ++i) {
    DrawRecord d{};
    for (int k = 0; k < 5; ++k) d[k] = static_cast<std::uint8_t>((5 * i + k) % 26 + 1);
    draws.push_back(d);
  }
  ASSERT_TRUE(LoadHistory(draws));
  const FrequencyChartFigures f = FrequencyChartFiguresOf(25);
  EXPECT_EQ(f.Min, 5);
  EXPECT_EQ(f.Max, 5);
  EXPECT_DOUBLE_EQ(f.Scale, 331.0);
  EXPECT_EQ(f.BaselineLabel, "   5");
  ASSERT_EQ(f.Ticks.size(), 1u);
  EXPECT_EQ(f.Ticks[0].Value, 6);
  for (int n = 1; n <= 26; ++n) {
    EXPECT_EQ(f.Bars[n].Top, 356) << n;
    EXPECT_FALSE(f.Bars[n].Guide) << n;
  }
}

// The counts straight from the archive, as a reader would make them.
std::array<int, 27> Recount(int last) {
  std::array<int, 27> counts{};
  for (int d = 0; d <= last; ++d)
    for (int k = 1; k <= 5; ++k) ++counts[ArchiveNumber(d, k)];
  return counts;
}

void ExpectCountsOf(int index) {
  const FrequencyChartFigures f = FrequencyChartFiguresOf(static_cast<std::int16_t>(index));
  const std::array<int, 27> expected = Recount(index);
  for (int n = 1; n <= 26; ++n) EXPECT_EQ(f.DrawCounts[n], expected[n]) << "draw " << index;
}

// The counts are kept between paints: each picked draw, on both sides of every kept block's
// edge, and after a change to an old draw or a new draw, must still equal a fresh count.
TEST_F(FrequencyChart, KeptCountsFollowEveryPickAndEveryChange) {
  for (int index : {0, 1, 62, 63, 64, 65, 127, 128, 640, 1023, 1024, 1027, 1028}) {
    ExpectCountsOf(index);
  }
  ASSERT_TRUE(ChangeRecentDraw(1, {1, 2, 3, 4, 5}));  // archive index 716
  for (int index : {715, 716, 767, 768, 1028}) ExpectCountsOf(index);
  ASSERT_TRUE(AppendDraw({21, 22, 23, 24, 25}));
  for (int index : {1028, 1029}) ExpectCountsOf(index);
  LoadBuiltInHistory();
  ExpectCountsOf(1028);
}

}  // namespace
