// Tests of the 'OVERDUE' Chart's figures: stretch scores, the shift, scale and bar heights.
#include <gtest/gtest.h>

#include <vector>

#include "CraftedHistory.h"
#include "analyses/OverdueAnalysis.h"

namespace {

constexpr double E = ExpectedShare;

TEST(OverdueScale, PixelsPerUnitOfScore) {
  const std::pair<double, int> cases[] = {
      {3.3, 100},     {18.8, 17}, {19.8, 16}, {331, 1}, {400, 1},  // 0 becomes 1
      {0, 331},        // all scores equal: taken as a span of 1
      {1e-12, 32767},  // a residue of a span: held at the 16-bit limit
  };
  for (auto [span, scale] : cases) EXPECT_EQ(OverdueScale(span), scale) << "span " << span;
}

TEST(OverdueBarHeight, MultiplesOfFourPixels) {
  struct Case {
    double score;
    int scale, height;
  };
  const Case cases[] = {
      {1.0, 100, 100},  // K = 25
      {0.5, 17, 8},     // 0.5 * 4.25 = 2.125
      {0.2, 17, 0},     // below one step of 4 pixels
      {17.8, 17, 300},  // 75.65
      {18.8, 17, 316},  // 79.9
      {0, 331, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OverdueBarHeight(c.score, c.scale), c.height) << c.score << " at " << c.scale;
}

// 312 draws: every row 1, 2, 3, 4, 5 except
//   row 1    1 2 3 4 22   (5 misses once in stretch 1)
//   row 274  1 2 3 4 23   (5 misses once in stretch 4)
//   row 293  6 7 8 25 26  (stretch 5)
//   row 294  6 7 8 9 26
// Per number the sum of w * count / divisor is
//   1..4: 1 + 2 + 3 + 4*19/20 + 5*18/10 = 18.8;  5: 18.8 - 1/156 - 0.2 = 18.59359;
//   6, 7, 8, 26: 1.0;  9, 25: 0.5;  22: 1/156;  23: 0.2;  the rest: 0,
// and the raw score is 15E minus that.
class OverdueCrafted : public crafted::HistoryTest {
 protected:
  void SetUp() override { Load(crafted::MostlyOneToFive()); }
};

TEST_F(OverdueCrafted, NewestStretchGains) {
  const OverdueFigures f = ComputeOverdueFigures();
  // 24, 25 and 26 are absent from stretches 1..4, which give each of them 10E.
  const double olderStretches = 1.92307692;
  EXPECT_NEAR(f.rawScore[24] - olderStretches, 0.96153846, 1e-8);   // not drawn
  EXPECT_NEAR(f.rawScore[25] - olderStretches, 0.46153846, 1e-8);   // drawn once
  EXPECT_NEAR(f.rawScore[26] - olderStretches, -0.03846154, 1e-8);  // drawn twice
}

TEST_F(OverdueCrafted, ShiftPutsTheLowestAtZero) {
  const OverdueFigures f = ComputeOverdueFigures();
  EXPECT_TRUE(f.shifted);
  EXPECT_NEAR(f.shift, 15 * E - 18.8, 1e-9);
  EXPECT_EQ(f.lowest, 0);
  EXPECT_NEAR(f.highest, 18.8, 1e-9);
  struct Expect {
    int n;
    double score;
  };
  const Expect expected[] = {{1, 0},
                             {4, 0},
                             {5, 0.2 + 1.0 / 156},
                             {6, 17.8},
                             {9, 18.3},
                             {10, 18.8},
                             {22, 18.8 - 1.0 / 156},
                             {23, 18.6},
                             {24, 18.8},
                             {25, 18.3},
                             {26, 17.8}};
  for (const Expect& e : expected)
    EXPECT_NEAR(f.score[static_cast<std::size_t>(e.n)], e.score, 1e-8) << e.n;
  for (int n = 1; n <= 26; ++n)
    EXPECT_NEAR(f.score[static_cast<std::size_t>(n)] - f.rawScore[static_cast<std::size_t>(n)],
                -f.shift, 1e-12)
        << n;
}

TEST_F(OverdueCrafted, ScaleAndBars) {
  const OverdueFigures f = ComputeOverdueFigures();
  EXPECT_EQ(f.scale, 17);  // 331 / 18.8 = 17.6
  EXPECT_DOUBLE_EQ(f.k, 4.25);
  struct Expect {
    int n, height, top;
    bool dotted;
  };
  const Expect expected[] = {
      {1, 0, 356, false},  {2, 0, 356, false},  {3, 0, 356, false},  {4, 0, 356, false},
      {5, 0, 356, false},  // score 0.206: 0.877 rounds down to no step
      {6, 300, 55, true},  {7, 300, 55, true},  {8, 300, 55, true},  {9, 308, 47, true},
      {10, 316, 39, true}, {21, 316, 39, true}, {22, 316, 39, true}, {23, 316, 39, true},
      {24, 316, 39, true}, {25, 308, 47, true}, {26, 300, 55, true},
  };
  for (const Expect& e : expected) {
    const OverdueBar& b = f.bars[static_cast<std::size_t>(e.n)];
    SCOPED_TRACE(e.n);
    EXPECT_EQ(b.x, 22 * e.n + 39);
    EXPECT_EQ(b.height, e.height);
    EXPECT_EQ(b.top, e.top);
    EXPECT_EQ(b.dotted, e.dotted);
    if (e.dotted) {
      EXPECT_EQ(b.dottedY, e.top - 1);
    }
    EXPECT_DOUBLE_EQ(b.rating, e.height / 33.0);
  }
}

TEST(OverdueAxis, LabelsZeroToTen) {
  const OverdueFigures f = ComputeOverdueFigures();
  EXPECT_EQ(f.axisLabels[0], " 0");
  EXPECT_EQ(f.axisLabels[7], " 7");
  EXPECT_EQ(f.axisLabels[10], "10");
}

// Every number has the same counts in each stretch, so all 26 scores are equal.
TEST_F(OverdueCrafted, AllScoresEqualGiveStubs) {
  Load(crafted::EvenStretches());
  const OverdueFigures f = ComputeOverdueFigures();
  for (int n = 2; n <= 26; ++n) EXPECT_EQ(f.rawScore[static_cast<std::size_t>(n)], f.rawScore[1]);
  // Each score is about -0.33 (three in 20 draws over stretch 5's divisor of 10 weighs most),
  // so the shift takes every one to 0 and the span is 0.
  EXPECT_LT(f.rawScore[1], 0);
  EXPECT_TRUE(f.shifted);
  EXPECT_EQ(f.highest, 0);
  EXPECT_EQ(f.scale, 331);
  for (int n = 1; n <= 26; ++n) {
    EXPECT_EQ(f.score[static_cast<std::size_t>(n)], 0) << n;
    EXPECT_EQ(f.bars[static_cast<std::size_t>(n)].top, 356) << n;
    EXPECT_FALSE(f.bars[static_cast<std::size_t>(n)].dotted) << n;
  }
}

class OverdueBuiltIn : public crafted::HistoryTest {};

// Over any 312 full draws the scores add up to 26 * 15E - 99 (the 5 * 100 / 10 of stretch 5 and
// the 4 * 95 / 20 of stretch 4 outweigh what is expected), about -24.
TEST_F(OverdueBuiltIn, ScoresAddUpToMinusTwentyFour) {
  const OverdueFigures f = ComputeOverdueFigures();
  double sum = 0;
  for (int n = 1; n <= 26; ++n) sum += f.rawScore[static_cast<std::size_t>(n)];
  EXPECT_NEAR(sum, 390 * E - 99, 1e-9);
  EXPECT_TRUE(f.shifted);
  int stubs = 0;
  for (int n = 1; n <= 26; ++n) {
    const OverdueBar& b = f.bars[static_cast<std::size_t>(n)];
    EXPECT_GE(f.score[static_cast<std::size_t>(n)], 0);
    EXPECT_LE(b.height, 331);
    EXPECT_EQ(b.height % 4, 0);
    if (f.score[static_cast<std::size_t>(n)] == 0) {
      ++stubs;
      EXPECT_EQ(b.top, 356);
      EXPECT_FALSE(b.dotted);
    }
  }
  EXPECT_GE(stubs, 1);
}

}  // namespace
