// Tests of the Skipping Habit Table's figures: skip cells over the archive by window, headings.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "CraftedHistory.h"
#include "analyses/SkipAnalysis.h"

namespace {

constexpr int Tested = 26;
constexpr int Total = 400;  // Last = 399; the last 312 draws are indices 88..399

struct SkipCase {
  const char* name;
  std::vector<int> appearances;  // archive indices of the draws holding the number
  int option;
  std::map<int, int> cells;  // the cells above 0
  bool running;
  int runningSkip;
};

// Shown by its name in a failure, not as raw bytes.
void PrintTo(const SkipCase& c, std::ostream* os) {
  *os << c.name;
}

const SkipCase SkipCases[] = {
    // 389 skips 389 draws (cell 99), 399 skips 9; the newest draw holds it: no running skip.
    {"InTheNewestDraw", {389, 399}, 1, {{99, 1}, {9, 1}}, false, 0},
    // Only the running skip, all 400 draws long.
    {"InNoDraw", {}, 1, {{99, 1}}, true, 400},
    {"InNoDrawSinceTheFirst", {}, 6, {{99, 1}}, true, 400},
    // The first draw ends a skip of 0; 5 ends one of 4; 394 draws have run since.
    {"FirstDrawSinceTheFirst", {0, 5}, 6, {{0, 1}, {4, 1}, {99, 1}}, true, 394},
    {"FirstDrawInTheLast312", {0, 5}, 1, {{99, 1}}, true, 394},
    // Last - 312 = 87 lies outside the last 312 draws; Last - 311 = 88 is inside, skip 0.
    {"EdgeOfTheLast312", {87, 88}, 1, {{0, 1}, {99, 1}}, true, 311},
    // 250 from the start, then 99 (251..349), then 48 (351..398).
    {"NinetyNineAndTwoHundredFifty", {250, 350, 399}, 6, {{99, 2}, {48, 1}}, false, 0},
    {"NinetyNineAndTwoHundredFiftyIn312", {250, 350, 399}, 1, {{99, 2}, {48, 1}}, false, 0},
    {"OnlyTheNewestInTwenty", {250, 350, 399}, 5, {{48, 1}}, false, 0},
    {"OnlyTheNewestInThirtyNine", {250, 350, 399}, 4, {{48, 1}}, false, 0},
    // 98 draws before it lands in cell 98; the next draw gives 0; 300 have run since.
    {"NinetyEight", {98, 99}, 6, {{98, 1}, {0, 1}, {99, 1}}, true, 300},
    // 156 draws: indices 244..399. 243 is out, 244 in with a skip of 0.
    {"EdgeOfTheLast156", {243, 244}, 2, {{0, 1}, {99, 1}}, true, 155},
    // 78 draws: indices 322..399.
    {"EdgeOfTheLast78", {320, 321, 322, 330}, 3, {{0, 1}, {7, 1}, {69, 1}}, true, 69},
};

class SkipCells : public crafted::HistoryTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipCells, CountsByWindow) {
  const SkipCase& c = GetParam();
  auto draws = crafted::Background(Total, Tested);
  for (int i : c.appearances) crafted::PlaceAt(draws, i, Tested);
  Load(draws);

  const SkipFigures f = ComputeSkipFigures(c.option, Tested);
  for (int g = 0; g < 100; ++g) {
    const auto it = c.cells.find(g);
    const int expected = it == c.cells.end() ? 0 : it->second;
    EXPECT_EQ(f.cells[static_cast<std::size_t>(g)], expected) << "cell " << g;
    EXPECT_EQ(f.cellTexts[static_cast<std::size_t>(g)],
              expected == 0 ? "" : "  " + std::to_string(expected))
        << "cell " << g;
  }
  EXPECT_EQ(f.runningSkipCounted, c.running);
  EXPECT_EQ(f.runningSkip, c.runningSkip);
}

INSTANTIATE_TEST_SUITE_P(HandWorked, SkipCells, ::testing::ValuesIn(SkipCases),
                         [](const auto& info) { return std::string(info.param.name); });

class SkipTable : public crafted::HistoryTest {};

TEST_F(SkipTable, CountsOfTwoDigits) {
  auto draws = crafted::Background(Total, Tested);
  for (int i = 388; i <= 399; ++i) crafted::PlaceAt(draws, i, Tested);
  Load(draws);
  const SkipFigures f = ComputeSkipFigures(1, Tested);
  EXPECT_EQ(f.cells[0], 11);
  EXPECT_EQ(f.cellTexts[0], " 11");
  EXPECT_EQ(f.cells[99], 1);
}

// Below 1000 a count takes three characters; from 1000 on it keeps all its digits.
TEST_F(SkipTable, CountsOfAThousandAndMoreKeepAllTheirDigits) {
  for (const int total : {999, 1000, 1500, 12345}) {
    auto draws = crafted::Background(total, Tested);
    for (int i = 0; i < total; ++i) crafted::PlaceAt(draws, i, Tested);
    Load(draws);
    const SkipFigures f = ComputeSkipFigures(6, Tested);
    EXPECT_EQ(f.cells[0], total);
    EXPECT_EQ(f.cellTexts[0], std::to_string(total));
  }
}

TEST_F(SkipTable, WindowsByOption) {
  const std::pair<int, int> cases[] = {{1, 312}, {2, 156}, {3, 78}, {4, 39}, {5, 20}, {6, 1029}};
  for (auto [option, window] : cases) EXPECT_EQ(SkipWindow(option), window) << option;
}

TEST_F(SkipTable, Headings) {
  struct Case {
    int option;
    const char* heading;
    std::size_t length;
  };
  const Case cases[] = {
      {1, "      Past  312  Draws                  ", 40},
      {2, "      Past  156  Draws                  ", 40},
      {3, "      Past  78  Draws                    ", 41},
      {4, "      Past  39  Draws                    ", 41},
      {5, "      Past  20  Draws                    ", 41},
      {6, "  Draws since April 28, 1993", 28},
  };
  for (const Case& c : cases) {
    const SkipFigures f = ComputeSkipFigures(c.option, 7);
    SCOPED_TRACE(c.option);
    EXPECT_EQ(f.heading, c.heading);
    EXPECT_EQ(f.heading.size(), c.length);
    EXPECT_EQ(f.clearText, "          ");
    EXPECT_EQ(f.drawCountText, c.option == 6 ? "1029" : "");
  }
}

// After option 6 the count of draws at (200,7) must give way to the ten spaces and the
// option-1 heading: nothing of option 6's texts may stay in option 1's figures.
TEST_F(SkipTable, SwitchingFromSinceTheFirstTo312) {
  const SkipFigures since = ComputeSkipFigures(6, 7);
  EXPECT_EQ(since.drawCountText, "1029");
  const SkipFigures last312 = ComputeSkipFigures(1, 7);
  EXPECT_EQ(last312.drawCountText, "");
  EXPECT_EQ(last312.clearText.size(), 10u);
  EXPECT_EQ(last312.heading, "      Past  312  Draws                  ");
}

TEST_F(SkipTable, NumberText) {
  EXPECT_EQ(ComputeSkipFigures(1, 7).numberText, " 7  ");
  EXPECT_EQ(ComputeSkipFigures(1, 26).numberText, "26  ");
}

// The built-in newest draws: 1028 is 5, 9, 11, 18, 22 and 1029 is 6, 7, 9, 11, 15.
TEST_F(SkipTable, BuiltInNewestDraws) {
  EXPECT_FALSE(ComputeSkipFigures(1, 7).runningSkipCounted);
  const SkipFigures five = ComputeSkipFigures(1, 5);
  EXPECT_TRUE(five.runningSkipCounted);
  EXPECT_EQ(five.runningSkip, 1);
  EXPECT_GE(five.cells[1], 1);
  EXPECT_GE(ComputeSkipFigures(5, 9).cells[0], 1);  // in both: a skip of 0 at the newest draw
}

// Each window's count starts at the window's first draw, from the number's last draw before it:
// every window and number of the built-in draws against the plain count of every skip over the
// whole archive, the newest first.
TEST_F(SkipTable, EveryWindowAgainstThePlainCountOfEverySkip) {
  const int last = ArchiveDrawCount() - 1;
  for (int option = 0; option <= 6; ++option) {
    for (int number = 1; number <= 26; ++number) {
      SCOPED_TRACE(::testing::Message() << "option " << option << ", number " << number);
      std::array<int, 100> cells{};
      int previous = -1;  // the last draw so far that holds the number
      for (int i = 0; i <= last; ++i) {
        bool holds = false;
        for (int k = 1; k <= 5; ++k) holds = holds || ArchiveNumber(i, k) == number;
        if (!holds) continue;
        if (i > last - SkipWindow(option))
          ++cells[static_cast<std::size_t>(std::min(99, i - previous - 1))];
        previous = i;
      }
      const bool running = previous < last;
      if (running) ++cells[static_cast<std::size_t>(std::min(99, last - previous))];
      const SkipFigures f = ComputeSkipFigures(option, number);
      EXPECT_EQ(f.cells, cells);
      EXPECT_EQ(f.runningSkipCounted, running);
      EXPECT_EQ(f.runningSkip, running ? last - previous : 0);
    }
  }
}

// The tables are kept between paints; a changed or a new draw must show in the next one.
TEST_F(SkipTable, KeptTablesFollowChangedAndNewDraws) {
  const SkipFigures before = ComputeSkipFigures(1, 5);
  ASSERT_TRUE(before.runningSkipCounted);
  DrawRecord newest{};
  for (int k = 1; k <= 5; ++k) newest[static_cast<std::size_t>(k - 1)] = ArchiveNumber(1028, k);
  newest[0] = 5;
  ASSERT_TRUE(ChangeRecentDraw(312, newest));  // the newest draw now holds 5
  const SkipFigures changed = ComputeSkipFigures(1, 5);
  EXPECT_FALSE(changed.runningSkipCounted);
  EXPECT_EQ(changed.cells[0], before.cells[0] + 1);  // 1028 and 1029 both hold it
  ASSERT_TRUE(AppendDraw({1, 2, 3, 4, 6}));
  const SkipFigures appended = ComputeSkipFigures(1, 5);
  EXPECT_TRUE(appended.runningSkipCounted);
  EXPECT_EQ(appended.runningSkip, 1);
  const SkipFigures since = ComputeSkipFigures(6, 5);
  EXPECT_EQ(since.drawCountText, "1030");
}

}  // namespace
