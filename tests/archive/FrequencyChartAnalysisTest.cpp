// Tests of the Frequency Chart figures: counts up to the picked draw, scale, axis labels, bars.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

#include "archive/FrequencyChartAnalysis.h"
#include "history/DrawHistory.h"

namespace {

// Checks the figures behind the Frequency Chart by passing ComputeFrequencyChartFigures the
// zero-based index of the last draw to count. The counts of numbers 1 to 26 give a minimum and
// maximum, their spread sets the scale in pixels per draw, and the scale in turn places ticks,
// labels and bars above a baseline that stands for the minimum. Later tests change the history
// between calls to show that counts kept from earlier calls stay correct. The built-in history is
// reloaded around each test because these changes are global.
class FrequencyChart : public ::testing::Test {
 protected:
  void SetUp() override { LoadBuiltInHistory(); }
  void TearDown() override { LoadBuiltInHistory(); }
};

// Keeps the order of the ticks, so a comparison also checks that the labels ascend.
std::vector<std::int16_t> LabelledValues(const FrequencyChartFigures& f) {
  std::vector<std::int16_t> values;
  for (const FrequencyChartTick& t : f.ticks)
    if (t.labelled) values.push_back(t.value);
  return values;
}

// The spread is 1, so one draw takes the full 331 pixels. Heights are measured up from y 355,
// which puts the top at 355 - 331 = 24.
TEST_F(FrequencyChart, FirstDrawAlone) {
  const FrequencyChartFigures f = ComputeFrequencyChartFigures(0);
  const std::set<int> drawn = {6, 8, 14, 22, 26};
  for (int n = 1; n <= 26; ++n) EXPECT_EQ(f.drawCounts[n], drawn.count(n) ? 1 : 0) << n;
  EXPECT_EQ(f.min, 0);
  EXPECT_EQ(f.max, 1);
  EXPECT_DOUBLE_EQ(f.scale, 331.0);
  EXPECT_EQ(f.labelStep, 1);

  // The value 2 would lie 662 pixels up, past the drawing limit, so a single tick remains.
  ASSERT_EQ(f.ticks.size(), 1u);
  EXPECT_EQ(f.ticks[0].value, 1);
  EXPECT_EQ(f.ticks[0].offset, 331);
  EXPECT_EQ(f.ticks[0].y, 24);
  EXPECT_TRUE(f.ticks[0].labelled);
  EXPECT_EQ(f.ticks[0].label, "   1");
  EXPECT_EQ(f.ticks[0].labelY, 16);
  EXPECT_EQ(f.baselineLabel, "   0");

  for (int n = 1; n <= 26; ++n) {
    const FrequencyChartBar& bar = f.bars[n];
    EXPECT_EQ(bar.x, 22 * n + 39);
    if (drawn.count(n)) {
      EXPECT_EQ(bar.height, 331) << n;
      EXPECT_EQ(bar.top, 24) << n;
      EXPECT_TRUE(bar.guide) << n;
    } else {
      EXPECT_EQ(bar.height, 0) << n;
      EXPECT_EQ(bar.top, 356) << n;  // a stub below the baseline
      EXPECT_FALSE(bar.guide) << n;
    }
  }
}

// Offsets are cut to whole pixels: at 165.5 per draw a count of 1 gives 165, and its bar top is
// 355 - 165 = 190.
TEST_F(FrequencyChart, TwoDrawsCountTheSharedNumberTwice) {
  // Draws 1 and 2: 6, 8, 14, 22, 26 and 1, 10, 18, 21, 22.
  const FrequencyChartFigures f = ComputeFrequencyChartFigures(1);
  EXPECT_EQ(f.drawCounts[22], 2);
  EXPECT_EQ(f.drawCounts[1], 1);
  EXPECT_EQ(f.drawCounts[2], 0);
  EXPECT_EQ(f.max, 2);
  EXPECT_DOUBLE_EQ(f.scale, 165.5);
  EXPECT_EQ(f.labelStep, 1);
  ASSERT_EQ(f.ticks.size(), 2u);
  EXPECT_EQ(f.ticks[0].offset, 165);
  EXPECT_EQ(f.ticks[0].label, "   1");
  EXPECT_EQ(f.ticks[1].offset, 331);
  EXPECT_EQ(f.ticks[1].label, "   2");
  EXPECT_EQ(f.bars[22].top, 24);
  EXPECT_EQ(f.bars[1].height, 165);
  EXPECT_EQ(f.bars[1].top, 190);
}

TEST_F(FrequencyChart, WholeBuiltInArchive) {
  const FrequencyChartFigures f = ComputeFrequencyChartFigures(1028);
  int total = 0;
  for (int n = 1; n <= 26; ++n) total += f.drawCounts[n];
  // Each draw adds five counts, so the sum reveals a draw skipped or counted twice.
  EXPECT_EQ(total, 5 * 1029);
  EXPECT_EQ(f.min, 172);
  EXPECT_EQ(f.drawCounts[13], 172);
  EXPECT_EQ(f.max, 224);
  EXPECT_EQ(f.drawCounts[9], 224);
  EXPECT_DOUBLE_EQ(f.scale, 331.0 / 52.0);
  // The step is the whole part of 16 / scale plus one, which keeps labels at least 16 pixels apart
  // before rounding.
  EXPECT_EQ(f.labelStep, 3);  // 16 / 6.37 = 2.51
  EXPECT_EQ(f.baselineLabel, " 172");

  // One tick per value from 173; from 335 pixels up nothing is drawn, so 224 is the last.
  ASSERT_FALSE(f.ticks.empty());
  EXPECT_EQ(f.ticks.front().value, 173);
  EXPECT_EQ(f.ticks.front().offset, 6);
  EXPECT_FALSE(f.ticks.front().labelled);
  EXPECT_EQ(f.ticks.back().value, 224);
  for (const FrequencyChartTick& t : f.ticks) EXPECT_LT(t.offset, 335);

  const std::vector<std::int16_t> labels = LabelledValues(f);
  ASSERT_GE(labels.size(), 3u);
  // Labels fall on multiples of the step itself, not on the minimum plus multiples: 174 is 58 * 3,
  // while 172 + 3 would give 175.
  EXPECT_EQ(labels[0], 174);
  EXPECT_EQ(labels[1], 177);
  EXPECT_EQ(labels[2], 180);
  EXPECT_EQ(labels.back(), 222);
  const FrequencyChartTick& t174 = f.ticks[1];
  ASSERT_EQ(t174.value, 174);
  EXPECT_EQ(t174.offset, 12);  // trunc(2 * 6.365)
  EXPECT_EQ(t174.y, 343);
  EXPECT_EQ(t174.labelY, 335);
  EXPECT_EQ(t174.label, " 174");
  EXPECT_EQ(f.ticks[4].value, 177);
  EXPECT_EQ(f.ticks[4].offset, 31);
  EXPECT_EQ(f.ticks[7].value, 180);
  EXPECT_EQ(f.ticks[7].offset, 50);

  EXPECT_EQ(f.bars[13].top, 356);
  EXPECT_FALSE(f.bars[13].guide);
  EXPECT_EQ(f.bars[9].top, 24);
  EXPECT_TRUE(f.bars[9].guide);
  // A bar gets a guide when its count is above the minimum, whatever its height.
  for (int n = 1; n <= 26; ++n) EXPECT_EQ(f.bars[n].guide, f.drawCounts[n] != 172) << n;
}

// The scale is held at 0.1, which makes the label step 160 + 1 = 161 and lets bars outgrow the
// chart: 4000 * 0.1 = 400 pixels.
TEST_F(FrequencyChart, WideSpreadKeepsAScaleOfATenth) {
  // 4000 draws of 1..5: a spread of 4000, where 331 / 4000 would be below 0.1.
  ASSERT_TRUE(LoadHistory(std::vector<DrawRecord>(4000, DrawRecord{1, 2, 3, 4, 5})));
  const FrequencyChartFigures f = ComputeFrequencyChartFigures(3999);
  EXPECT_EQ(f.min, 0);
  EXPECT_EQ(f.max, 4000);
  EXPECT_DOUBLE_EQ(f.scale, 0.1);
  EXPECT_EQ(f.labelStep, 161);
  std::vector<std::int16_t> expected;
  // Ticks end below offset 335, so the last value is 3349. The twentieth multiple of 161 is 3220,
  // and the next, 3381, is out of range.
  for (int v = 161; v <= 3220; v += 161) expected.push_back(static_cast<std::int16_t>(v));
  EXPECT_EQ(LabelledValues(f), expected);
  EXPECT_EQ(f.bars[1].height, 400);
  EXPECT_EQ(f.bars[1].top, -45);  // above the window: the chart clips it
  EXPECT_EQ(f.bars[6].top, 356);
}

// The 130 numbers run through 1 to 26 five times, so minimum and maximum are equal. The scale then
// acts as if the spread were 1, which avoids a division by zero, and all bars stay at the
// baseline.
TEST_F(FrequencyChart, EqualCountsStillGiveAChart) {
  // Draw i holds 5i + 1 .. 5i + 5 wrapped at 26: every number five times.
  std::vector<DrawRecord> draws;
  for (int i = 0; i < 26; ++i) {
    DrawRecord d{};
    for (int k = 0; k < 5; ++k) d[k] = static_cast<std::uint8_t>((5 * i + k) % 26 + 1);
    draws.push_back(d);
  }
  ASSERT_TRUE(LoadHistory(draws));
  const FrequencyChartFigures f = ComputeFrequencyChartFigures(25);
  EXPECT_EQ(f.min, 5);
  EXPECT_EQ(f.max, 5);
  EXPECT_DOUBLE_EQ(f.scale, 331.0);
  EXPECT_EQ(f.baselineLabel, "   5");
  ASSERT_EQ(f.ticks.size(), 1u);
  EXPECT_EQ(f.ticks[0].value, 6);
  for (int n = 1; n <= 26; ++n) {
    EXPECT_EQ(f.bars[n].top, 356) << n;
    EXPECT_FALSE(f.bars[n].guide) << n;
  }
}

// The counts straight from the archive, as a reader would make them.
std::array<int, 27> Recount(int last) {
  // Slot 0 stays unused so that numbers 1 to 26 index the array directly.
  std::array<int, 27> counts{};
  for (int d = 0; d <= last; ++d)
    for (int k = 1; k <= 5; ++k) ++counts[ArchiveNumber(d, k)];
  return counts;
}

// Compares against a count made from the archive on the spot, so stale kept counts cannot agree
// with themselves.
void ExpectCountsOf(int index) {
  const FrequencyChartFigures f = ComputeFrequencyChartFigures(static_cast<std::int16_t>(index));
  const std::array<int, 27> expected = Recount(index);
  for (int n = 1; n <= 26; ++n) EXPECT_EQ(f.drawCounts[n], expected[n]) << "draw " << index;
}

// The counts are kept between paints: each picked draw, on both sides of every kept block's
// edge, and after a change to an old draw or a new draw, must still equal a fresh count.
TEST_F(FrequencyChart, KeptCountsFollowEveryPickAndEveryChange) {
  // The picks include pairs around multiples of 64, such as 63 and 64 or 1023 and 1024, where an
  // error of one draw at a block edge would show.
  for (int index : {0, 1, 62, 63, 64, 65, 127, 128, 640, 1023, 1024, 1027, 1028}) {
    ExpectCountsOf(index);
  }
  ASSERT_TRUE(ChangeRecentDraw(1, {1, 2, 3, 4, 5}));  // archive index 716
  // 715 lies before the changed draw and must keep its counts; the later picks must include the
  // change, also across the edge between 767 and 768.
  for (int index : {715, 716, 767, 768, 1028}) ExpectCountsOf(index);
  ASSERT_TRUE(AppendDraw({21, 22, 23, 24, 25}));
  // The appended draw must count at 1029 and leave the counts for 1028 alone.
  for (int index : {1028, 1029}) ExpectCountsOf(index);
  LoadBuiltInHistory();
  // Reloading undoes the change and the append, so counts kept from the edited history must not
  // survive it.
  ExpectCountsOf(1028);
}

}  // namespace
