// Tests of the Patterns screen's figures: which clicks are taken, the band pick, the marks.
#include <gtest/gtest.h>

#include <vector>

#include "CraftedHistory.h"
#include "analyses/PatternsAnalysis.h"

namespace {

TEST(PatternsClick, TakesOnlyTheNumberBands) {
  const std::pair<int, bool> cases[] = {{33, false}, {34, true},   {45, true}, {46, true},
                                        {345, true}, {346, false}, {0, false}, {-1, false}};
  for (auto [y, taken] : cases) EXPECT_EQ(PatternsClickTaken(y), taken) << "y " << y;
}

TEST(PatternsPick, BandsOfTwelvePixels) {
  const std::pair<int, int> cases[] = {
      {34, 1}, {45, 1},  {46, 2}, {57, 2}, {58, 3}, {334, 26}, {345, 26}, {PatternsNoPick, 9},
      {33, 9}, {346, 9},  // nothing waiting, or outside the bands
  };
  for (auto [y, number] : cases) EXPECT_EQ(PatternsPickedNumber(y, 9), number) << "y " << y;
}

TEST(PatternsText, IndicatedNumberInThreeCharacters) {
  EXPECT_EQ(ComputePatternsFigures(7, PatternsNoPick).numberText, " 7 ");
  EXPECT_EQ(ComputePatternsFigures(12, PatternsNoPick).numberText, "12 ");
  EXPECT_EQ(ComputePatternsFigures(12, 46).numberText, " 2 ");
}

class PatternsCrafted : public crafted::HistoryTest {};

TEST_F(PatternsCrafted, MarksOfTheIndicatedNumber) {
  auto draws = crafted::Background(400, 26);
  crafted::PlaceAtRow(draws, 1, 26);
  crafted::PlaceAtRow(draws, 312, 26);
  crafted::PlaceAt(draws, 5, 26);  // older than the last 312 draws: not shown
  Load(draws);

  const PatternsFigures f = ComputePatternsFigures(3, 334);  // the click picks 26
  EXPECT_EQ(f.testedNumber, 26);
  ASSERT_EQ(f.marks.size(), 312u * 5);
  std::vector<PatternsMark> indicated;
  for (const PatternsMark& m : f.marks) {
    EXPECT_EQ(m.x, 2 * m.row + 6);
    EXPECT_EQ(m.yTop, 12 * m.number + 28);
    EXPECT_EQ(m.yBottom, 12 * m.number + 33);
    EXPECT_EQ(m.indicated, m.number == 26);
    if (m.indicated) indicated.push_back(m);
  }
  ASSERT_EQ(indicated.size(), 2u);
  EXPECT_EQ(indicated[0].x, 8);
  EXPECT_EQ(indicated[1].x, 630);
  EXPECT_EQ(indicated[0].yTop, 340);
  EXPECT_EQ(indicated[0].yBottom, 345);
  // Row order, then column order: the first mark is row 1's first number.
  EXPECT_EQ(f.marks.front().row, 1);
  EXPECT_EQ(f.marks.front().number, 26);
  EXPECT_EQ(f.marks.back().row, 312);
}

TEST_F(PatternsCrafted, EmptyPositionsHaveNoMark) {
  // A history shorter than the ring leaves the older rows empty.
  Load(crafted::Background(300, 26));
  const PatternsFigures f = ComputePatternsFigures(1, PatternsNoPick);
  EXPECT_EQ(f.marks.size(), 300u * 5);
  EXPECT_EQ(f.marks.front().row, 13);
}

TEST_F(PatternsCrafted, BuiltInNewestDraw) {
  const PatternsFigures f = ComputePatternsFigures(7, PatternsNoPick);
  // Row 312 is 6, 7, 9, 11, 15: its five marks are the last, at x = 630.
  const int newest[5] = {6, 7, 9, 11, 15};
  ASSERT_EQ(f.marks.size(), 312u * 5);
  for (int k = 0; k < 5; ++k) {
    const PatternsMark& m = f.marks[f.marks.size() - 5 + static_cast<std::size_t>(k)];
    EXPECT_EQ(m.x, 630);
    EXPECT_EQ(m.number, newest[k]);
    EXPECT_EQ(m.indicated, newest[k] == 7);
  }
}

}  // namespace
