// Tests of the Regression Analyzer's figures: per-window statistics, their texts and trend lines.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CraftedHistory.h"
#include "analyses/RegressionAnalysis.h"

namespace {

constexpr int Tested = 26;

// The row texts and line of one window for a number drawn only in the given RecentDraws rows.
struct RowCase {
  const char* name;
  std::set<int> rows;
  int window;
  const char* cor;     // as drawn after "Cor=", 8 characters
  const char* square;  // inside the braces, 9 characters
  const char* slope;   // after "Reg.Factor=", 7 characters
  const char* freq;    // after "Freq=", 6 characters
  int y0, y1;
  int lineX0, lineY0, lineY1;
};

// Shown by its name in a failure, not as raw bytes.
void PrintTo(const RowCase& c, std::ostream* os) {
  *os << c.name;
}

// Worked by hand: e.g. hits at positions 19 and 20 of 20 give Sxy = 18, Sxx = 665, Syy = 1.8,
// r = 18 / sqrt(1197) = 0.52027, b = 18/665, a = 0.1 - 10.5b = -0.18421, L1 = 0.35714.
const RowCase RowCases[] = {
    {"NewestTwoOfTwenty",
     {311, 312},
     5,
     "  0.5203",
     "{27.068%}",
     "  27.07",
     "10.00%",
     -49,
     96,
     592,
     306,
     161},
    {"OldestTwoOfTwenty",
     {293, 294},
     5,
     " -0.5203",
     "{27.068%}",
     " -27.07",
     "10.00%",
     103,
     -42,
     592,
     16,
     161},
    {"PositionsFiveAndFifteen",
     {297, 307},
     5,
     " -0.0289",
     "{ 0.084%}",
     "  -1.50",
     "10.00%",
     31,
     23,
     592,
     153,
     161},
    {"NoneInTwenty",
     {100, 200},
     5,
     "  --.---",
     "{--.---%}",
     "   0.00",
     " 0.00%",
     0,
     0,
     592,
     161,
     161},
    // 100.00% is seven characters with its "%": only the first six are drawn.
    {"AllOfTwenty",
     {293, 294, 295, 296, 297, 298, 299, 300, 301, 302,
      303, 304, 305, 306, 307, 308, 309, 310, 311, 312},
     5,
     "  --.---",
     "{--.---%}",
     "   0.00",
     "100.00",
     270,
     270,
     592,
     161,
     161},
    // Hits in rows 311 and 312 seen by the longer windows: positions n-1 and n of n.
    // 39 draws: Sxy = 37, Sxx = 4940, r = 0.38217, r^2 = 14.6053%, b = 7.49 per 1000,
    // a = 2/39 - 20b = -0.098516, L1 = 0.193590.
    {"NewestTwoOfThirtyNine",
     {311, 312},
     4,
     "  0.3822",
     "{14.605%}",
     "   7.49",
     " 5.13%",
     -26,
     52,
     554,
     273,
     195},
    // 312 draws: Sxy = 310, Sxx = 2530918, r = 0.13823, b = 0.1225 per 1000, a = -0.012759,
    // L1 = 0.025457.
    {"NewestTwoOfThreeTwelve",
     {311, 312},
     1,
     "  0.1382",
     "{ 1.911%}",
     "   0.12",
     " 0.64%",
     -3,
     6,
     8,
     306,
     297},
};

class RegressionRows : public crafted::HistoryTest,
                       public ::testing::WithParamInterface<RowCase> {};

TEST_P(RegressionRows, TextsAndLine) {
  const RowCase& c = GetParam();
  auto draws = crafted::Background(312, Tested);
  for (int r : c.rows) crafted::PlaceAtRow(draws, r, Tested);
  Load(draws);

  const RegressionFigures f = ComputeRegressionFigures(Tested);
  const RegressionRow& row = f.rows[static_cast<std::size_t>(c.window)];
  EXPECT_EQ(row.corText, c.cor);
  EXPECT_EQ(row.squareText, c.square);
  EXPECT_EQ(row.slopeText, c.slope);
  EXPECT_EQ(row.freqText, c.freq);
  EXPECT_EQ(row.y0, c.y0);
  EXPECT_EQ(row.y1, c.y1);
  EXPECT_EQ(row.lineX0, c.lineX0);
  EXPECT_EQ(row.lineY0, c.lineY0);
  EXPECT_EQ(row.lineX1, 630);
  EXPECT_EQ(row.lineY1, c.lineY1);
}

INSTANTIATE_TEST_SUITE_P(HandWorked, RegressionRows, ::testing::ValuesIn(RowCases),
                         [](const auto& info) { return std::string(info.param.name); });

class RegressionCrafted : public crafted::HistoryTest {};

TEST_F(RegressionCrafted, StatisticsOfTheNewestTwoOfTwenty) {
  auto draws = crafted::Background(312, Tested);
  crafted::PlaceAtRow(draws, 311, Tested);
  crafted::PlaceAtRow(draws, 312, Tested);
  Load(draws);
  const RegressionFigures f = ComputeRegressionFigures(Tested);
  const RegressionRow& row = f.rows[5];
  EXPECT_EQ(row.start, 293);
  EXPECT_EQ(row.n, 20);
  EXPECT_DOUBLE_EQ(row.meanX, 10.5);
  EXPECT_DOUBLE_EQ(row.meanY, 0.1);
  EXPECT_NEAR(row.sxy, 18, 1e-12);
  EXPECT_NEAR(row.sxx, 665, 1e-12);
  EXPECT_NEAR(row.syy, 1.8, 1e-12);
  EXPECT_NEAR(row.b, 18.0 / 665, 1e-12);
  EXPECT_NEAR(row.l0, -0.1842105263, 1e-9);
  EXPECT_NEAR(row.l1, 0.3571428571, 1e-9);
  EXPECT_TRUE(row.hasCorrelation);
  EXPECT_NEAR(row.r, 0.5202659817, 1e-9);
  // The raw texts, before padding.
  EXPECT_EQ(row.t1, "0.5203");
  EXPECT_EQ(row.t2, "27.068");
  EXPECT_EQ(row.t3, "27.07");
}

TEST_F(RegressionCrafted, NoHitLeavesCorrelationUndefinedButLineAndFrequency) {
  Load(crafted::Background(312, Tested));
  const RegressionFigures f = ComputeRegressionFigures(Tested);
  for (int w = 1; w <= 5; ++w) {
    const RegressionRow& row = f.rows[static_cast<std::size_t>(w)];
    SCOPED_TRACE(w);
    EXPECT_FALSE(row.hasCorrelation);
    EXPECT_EQ(row.t1, "--.---");
    EXPECT_EQ(row.t2, "--.---");
    EXPECT_EQ(row.t3, "0.00");
    EXPECT_EQ(row.lineY0, row.baseHeight);
  }
}

TEST_F(RegressionCrafted, WindowLayout) {
  Load(crafted::Background(312, Tested));
  const RegressionFigures f = ComputeRegressionFigures(Tested);
  struct Layout {
    const char* label;
    int n, textY, base, leftX;
  };
  const Layout layout[6] = {{},
                            {"Past 312 Draws", 312, 19, 297, 8},
                            {"Past 156 Draws", 156, 35, 263, 320},
                            {"Past 78 Draws", 78, 51, 229, 476},
                            {"Past 39 Draws", 39, 67, 195, 554},
                            {"Past 20 Draws", 20, 83, 161, 592}};
  for (int w = 1; w <= 5; ++w) {
    const RegressionRow& row = f.rows[static_cast<std::size_t>(w)];
    const Layout& l = layout[w];
    SCOPED_TRACE(w);
    EXPECT_EQ(row.label, l.label);
    EXPECT_EQ(row.n, l.n);
    EXPECT_EQ(row.textY, l.textY);
    EXPECT_EQ(row.baseHeight, l.base);
    EXPECT_EQ(row.lineX0, l.leftX);
    EXPECT_DOUBLE_EQ(row.meanX, (l.n + 1) / 2.0);
  }
}

TEST_F(RegressionCrafted, HitsMarkTheRowsHoldingTheNumber) {
  auto draws = crafted::Background(400, Tested);
  crafted::PlaceAtRow(draws, 1, Tested);
  crafted::PlaceAtRow(draws, 150, Tested);
  crafted::PlaceAtRow(draws, 312, Tested);
  crafted::PlaceAt(draws, 10, Tested);  // older than the recent draws
  Load(draws);
  const RegressionFigures f = ComputeRegressionFigures(Tested);
  for (int i = 1; i <= 312; ++i)
    EXPECT_EQ(f.hit[static_cast<std::size_t>(i)], i == 1 || i == 150 || i == 312 ? 1 : 0) << i;
  EXPECT_NEAR(f.rows[1].meanY, 3.0 / 312, 1e-15);
}

TEST_F(RegressionCrafted, TestedNumberText) {
  EXPECT_EQ(ComputeRegressionFigures(7).testedNumberText, " 7");
  EXPECT_EQ(ComputeRegressionFigures(12).testedNumberText, "12");
}

// The figures are kept between paints; a changed draw, a new draw or rows written directly must
// show in the next one.
TEST_F(RegressionCrafted, KeptFiguresFollowChangedRows) {
  Load(crafted::Background(312, Tested));
  EXPECT_EQ(ComputeRegressionFigures(Tested).hit[300], 0);
  const std::string before = ComputeRegressionFigures(Tested).rows[5].freqText;
  DrawRecord changed{};
  for (int k = 1; k <= 5; ++k) changed[static_cast<std::size_t>(k - 1)] = RecentDraws[300][k];
  changed[0] = Tested;
  ASSERT_TRUE(ChangeRecentDraw(300, changed));
  EXPECT_EQ(ComputeRegressionFigures(Tested).hit[300], 1);
  EXPECT_NE(ComputeRegressionFigures(Tested).rows[5].freqText, before);
  ASSERT_TRUE(AppendDraw({1, 2, 3, 4, 5}));  // row 300 moves to 299
  EXPECT_EQ(ComputeRegressionFigures(Tested).hit[299], 1);
  EXPECT_EQ(ComputeRegressionFigures(Tested).hit[300], 0);
  RecentDraws[1][1] = Tested;
  EXPECT_EQ(ComputeRegressionFigures(Tested).hit[1], 1);
}

// The built-in newest draw is 6, 7, 9, 11, 15.
TEST_F(RegressionCrafted, BuiltInNewestDrawIsAHit) {
  for (int v = 1; v <= 26; ++v) {
    const bool inNewest = v == 6 || v == 7 || v == 9 || v == 11 || v == 15;
    EXPECT_EQ(ComputeRegressionFigures(v).hit[312], inNewest ? 1 : 0) << v;
  }
}

}  // namespace
