// Tests of the Trend Graph figures: span and end texts, and the line of the tested number.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/TrendGraphAnalysis.h"
#include "history/DrawHistory.h"

namespace {

// Feeds start draws, draw counts and tested numbers to ComputeTrendGraphFigures and checks the
// span, texts and points it returns, with no window open. Each plotted draw gives one point: x
// grows by 1 from 8, while the value starts at 220 and drops by 4.2 on a hit or grows by 1 on a
// miss, so hits climb on the screen. The draws come from the loaded history, shared state that
// some tests replace, hence the reload of the built-in one before and after each test.
class TrendGraph : public ::testing::Test {
 protected:
  void SetUp() override { LoadBuiltInHistory(); }
  void TearDown() override { LoadBuiltInHistory(); }
};

// The span counts all draws from the start to the end of the archive, but at most 600 are plotted:
// index 428 leaves 1029 - 428 = 601 draws, of which 600 give points, so the end is 428 + 599 =
// 1027.
struct SpanCase {
  int calendarIndex;
  int span;
  const char* spanText;
  int endIndex;
  const char* endDate;
  std::size_t segments;
};

TEST_F(TrendGraph, SpanAndEndOfTheBuiltInArchive) {
  const std::vector<SpanCase> cases = {
      {0, 1029, "600  Draws", 599, "Thursday  November 30, 1995", 600},
      {428, 601, "600  Draws", 1027, "Tuesday  July 22, 1997", 600},
      {429, 600, "600  Draws", 1028, "Wednesday  July 23, 1997", 600},
      {942, 87, "87  Draws", 1028, "Wednesday  July 23, 1997", 87},
      {1027, 2, "2  Draws", 1028, "Wednesday  July 23, 1997", 2},
      {1028, 1, "1 Draw", 1028, "Wednesday  July 23, 1997", 1},
  };
  for (const SpanCase& c : cases) {
    const TrendGraphFigures f =
        ComputeTrendGraphFigures(static_cast<std::int16_t>(c.calendarIndex), 1029, 1);
    EXPECT_EQ(f.span, c.span) << c.calendarIndex;
    EXPECT_EQ(f.spanText, c.spanText) << c.calendarIndex;
    EXPECT_EQ(f.endIndex, c.endIndex) << c.calendarIndex;
    EXPECT_EQ(f.endDateText, c.endDate) << c.calendarIndex;
    ASSERT_EQ(f.points.size(), c.segments) << c.calendarIndex;
    EXPECT_EQ(f.points.front().x, 8);
    EXPECT_EQ(f.points.back().x, 7 + static_cast<int>(c.segments));
  }
}

TEST_F(TrendGraph, LastDrawAloneIsOneSegment) {
  for (int tested : {6, 7, 9, 11, 15}) {
    const TrendGraphFigures f = ComputeTrendGraphFigures(1028, 1029, tested);
    ASSERT_EQ(f.points.size(), 1u);
    EXPECT_EQ(f.points[0].x, 8);
    EXPECT_EQ(f.points[0].y, 215) << tested;  // 220 - 4.2 = 215.8
  }
  // None of these is in the last draw, so the value takes one step down the screen, 220 + 1.
  for (int tested : {1, 8, 26}) {
    const TrendGraphFigures f = ComputeTrendGraphFigures(1028, 1029, tested);
    ASSERT_EQ(f.points.size(), 1u);
    EXPECT_EQ(f.points[0].y, 221) << tested;
  }
}

TEST_F(TrendGraph, TestedNumberText) {
  EXPECT_EQ(ComputeTrendGraphFigures(0, 1029, 6).testedNumberText, " 6");
  EXPECT_EQ(ComputeTrendGraphFigures(0, 1029, 26).testedNumberText, "26");
}

TEST_F(TrendGraph, RunningValueStepsAndTruncates) {
  // Number 1 in draws 0, 1 and 3 only.
  const DrawRecord hit{1, 2, 3, 4, 5};
  const DrawRecord miss{6, 7, 8, 9, 10};
  ASSERT_TRUE(LoadHistory({hit, hit, miss, hit, miss, miss}));
  const TrendGraphFigures f = ComputeTrendGraphFigures(0, 6, 1);
  EXPECT_EQ(f.spanText, "6  Draws");
  EXPECT_EQ(f.endIndex, 5);
  ASSERT_EQ(f.points.size(), 6u);
  const std::vector<int> ys = {215, 211, 212, 208, 209, 210};  // 215.8 211.6 212.6 208.4 ...
  for (std::size_t i = 0; i < ys.size(); ++i) {
    EXPECT_EQ(f.points[i].x, 8 + static_cast<int>(i));
    EXPECT_EQ(f.points[i].y, ys[i]) << i;
  }
  // From the third draw on the window starts later and the line starts afresh at 220.
  const TrendGraphFigures later = ComputeTrendGraphFigures(2, 6, 1);
  // Draws 2 to 5 remain, 6 - 2 = 4. The hits in draws 0 and 1 leave no trace: the miss gives 221,
  // then the hit 221 - 4.2 = 216.8.
  EXPECT_EQ(later.span, 4);
  ASSERT_EQ(later.points.size(), 4u);
  EXPECT_EQ(later.points[0].y, 221);
  EXPECT_EQ(later.points[1].y, 216);  // 216.8
}

// The figures are kept between calls: a changed draw, or a new one inside the window, must
// show in the next line all the same.
TEST_F(TrendGraph, KeptFiguresFollowTheArchive) {
  const DrawRecord hit{1, 2, 3, 4, 5};
  const DrawRecord miss{6, 7, 8, 9, 10};
  ASSERT_TRUE(LoadHistory({hit, miss, miss}));
  EXPECT_EQ(ComputeTrendGraphFigures(0, 4, 1).points.back().y, 217);  // 215.8, 216.8, 217.8
  ASSERT_TRUE(ChangeRecentDraw(312, hit));                            // the newest, draw 3
  EXPECT_EQ(ComputeTrendGraphFigures(0, 4, 1).points.back().y, 212);  // 216.8 - 4.2 = 212.6
  ASSERT_TRUE(AppendDraw(miss));  // draw 4, inside a window that had ended at draw 3
  const TrendGraphFigures& f = ComputeTrendGraphFigures(0, 4, 1);
  ASSERT_EQ(f.points.size(), 4u);
  EXPECT_EQ(f.points.back().y, 213);
  EXPECT_EQ(f.endIndex, 3);
}

TEST_F(TrendGraph, LineAboveThePlotTruncatesTowardZero) {
  // 53 hits: 220 - 53 * 4.2 = -2.6, which is -2 toward zero (not -3).
  ASSERT_TRUE(LoadHistory(std::vector<DrawRecord>(53, DrawRecord{1, 2, 3, 4, 5})));
  const TrendGraphFigures f = ComputeTrendGraphFigures(0, 53, 1);
  ASSERT_EQ(f.points.size(), 53u);
  // 4.2 has no exact binary form, so the value after 53 steps is compared with a tolerance.
  EXPECT_NEAR(f.points.back().value, -2.6, 1e-9);
  EXPECT_EQ(f.points.back().y, -2);
  EXPECT_EQ(f.points[51].y, 1);  // 220 - 52 * 4.2 = 1.6
}

}  // namespace
