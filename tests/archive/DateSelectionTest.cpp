// Tests of the date selection pick: opening values, step clamps, date texts and the month grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "archive/DateSelection.h"
#include "canvas/Font.h"
#include "history/DrawHistory.h"

namespace {

// Drives the date picker through its global cursor: CalendarIndex for an archive draw, plus
// EntryRow for a row of the recent table. A test opens a variant, which sets the cursor and a copy
// of the draw total, then moves the cursor by StepSelection or by assignment.
// ComputeCalendarFigures turns the cursor into texts, numbers and a month grid to compare. Opening
// has to come before steps, because the clamps use the totals taken then. Assigning CalendarIndex
// moves the figures but leaves the selected date strings as they were until
// UpdateSelectedDateTexts runs.
class DateSelection : public ::testing::Test {
 protected:
  // The draw tables are globals that some tests append to, edit or replace, so the built-in
  // history is loaded before a test and again after it. Without the second load, a later suite in
  // the same process could start from altered draws.
  void SetUp() override { LoadBuiltInHistory(); }
  void TearDown() override { LoadBuiltInHistory(); }

  // Puts the entry cursor on `row` as the steps would have left it.
  static void PlaceEntryCursor(int row) {
    // Opening comes first because it sets EntryTotal, which the index formula below reads. The row
    // and index it chooses are then overwritten.
    OpenDateSelection(DateSelectVariant::Entry);
    EntryRow = static_cast<std::int16_t>(row);
    // Row 312 is the newest stored draw and row 313 the new one after it. With 1029 draws, row 312
    // gives 1029 - 313 + 312 = 1028, the last archive index, and row 313 gives 1029.
    CalendarIndex = static_cast<std::int16_t>(EntryTotal - 313 + row);
  }
};

// n must not be negative: the cast would turn it into a huge length and the string constructor
// would throw.
std::string Spaces(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

TEST_F(DateSelection, VariantsFollowTheScreenStateOfTheSelectionAndOfItsFollowOnScreen) {
  EXPECT_EQ(VariantOfScreenState(ss_FrequencyChartSelect), DateSelectVariant::Chart);
  EXPECT_EQ(VariantOfScreenState(ss_FrequencyChart), DateSelectVariant::Chart);
  EXPECT_EQ(VariantOfScreenState(ss_EntryDateSelect), DateSelectVariant::Entry);
  EXPECT_EQ(VariantOfScreenState(ss_EnterNewData), DateSelectVariant::Entry);
  EXPECT_EQ(VariantOfScreenState(ss_TrendGraphSelect), DateSelectVariant::Graph);
  EXPECT_EQ(VariantOfScreenState(ss_TrendGraph), DateSelectVariant::Graph);
  // States outside the three selection and follow-on pairs give an empty result, which tests as
  // false.
  for (ScreenId state : {ss_MainWindow, ss_FrequencyAnalyzer, ss_OverdueChart, ss_Patterns,
                         ss_SkippingHabitTable, ss_RandomNumbersGenerator, ScreenId{14}})
    EXPECT_FALSE(VariantOfScreenState(state)) << state;
}

TEST_F(DateSelection, ChartOpensOnTheNewestDraw) {
  OpenDateSelection(DateSelectVariant::Chart);
  EXPECT_EQ(CalendarIndex, 1028);
  EXPECT_EQ(SelectableDraws, 1029);
  EXPECT_EQ(SelectedDateText, "Wednesday July 23, 1997");
  const CalendarFigures f = ComputeCalendarFigures(DateSelectVariant::Chart);
  EXPECT_EQ(f.numbers, (DrawRecord{6, 7, 9, 11, 15}));
  // A number is right-aligned to three characters and followed by one space; the text positions
  // below advance by 55 pixels per number.
  EXPECT_EQ(f.numberTexts, (std::array<std::string, 5>{"  6 ", "  7 ", "  9 ", " 11 ", " 15 "}));
  EXPECT_EQ(f.numberTextX, (std::array<int, 5>{351, 406, 461, 516, 571}));
  EXPECT_EQ(f.numberTextY, 168);
}

// The figures are kept for the draw under the cursor: each step to another draw, and a change of
// the numbers of the draw under it, shows in the next figures.
TEST_F(DateSelection, KeptFiguresFollowTheCursorAndTheNumbersUnderIt) {
  OpenDateSelection(DateSelectVariant::Chart);
  // The order matters for kept figures: 0 to 1 stays within April 1993, so the month alone cannot
  // reveal the change, and the closing 1028 returns to a draw that was left earlier.
  for (int index : {1028, 1027, 1000, 0, 1, 1028}) {
    SCOPED_TRACE(index);
    CalendarIndex = static_cast<std::int16_t>(index);
    const CalendarFigures f = ComputeCalendarFigures(DateSelectVariant::Chart);
    const DrawDate date = DateOfDraw(CalendarIndex);
    EXPECT_EQ(f.dateText, SelectedDateTextOf(CalendarIndex));
    EXPECT_EQ(f.numbers, ArchiveRow(index));
    EXPECT_EQ(
        f.cells[static_cast<std::size_t>(f.pickedRow)][static_cast<std::size_t>(f.pickedColumn)]
            .day,
        date.Day);
  }
  // Recent row 312 is archive index 1028, where the loop stopped. The cursor therefore stays put
  // and the numbers alone change, and reading them through the Chart variant shows that the change
  // reached the archive too.
  ASSERT_TRUE(ChangeRecentDraw(312, {1, 2, 3, 4, 5}));
  const CalendarFigures changed = ComputeCalendarFigures(DateSelectVariant::Chart);
  EXPECT_EQ(changed.numbers, (DrawRecord{1, 2, 3, 4, 5}));
  EXPECT_EQ(changed.numberTexts[4], "  5 ");
}

TEST_F(DateSelection, GraphOpensOnTheFirstDraw) {
  OpenDateSelection(DateSelectVariant::Graph);
  EXPECT_EQ(CalendarIndex, 0);
  EXPECT_EQ(SelectableDraws, 1029);
  EXPECT_EQ(SelectedDateText, "Wednesday April 28, 1993");
  EXPECT_EQ(ComputeCalendarFigures(DateSelectVariant::Graph).numbers,
            (DrawRecord{6, 8, 14, 22, 26}));
}

TEST_F(DateSelection, EntryOpensOnTheNewestStoredDrawAndShowsItsRecentRow) {
  // Row 312 differs from the archive's draw so that the test shows which table is read.
  RecentDraws[312] = {0, 1, 2, 3, 4, 5};
  OpenDateSelection(DateSelectVariant::Entry);
  EXPECT_EQ(EntryRow, 312);
  EXPECT_EQ(EntryTotal, 1029);
  EXPECT_EQ(CalendarIndex, 1028);
  // Both calls use index 1028, so the variant alone decides the table. Entry takes columns 1 to 5
  // of the recent row and skips column 0; figures kept for one variant must not be returned for
  // the other.
  EXPECT_EQ(ComputeCalendarFigures(DateSelectVariant::Entry).numbers, (DrawRecord{1, 2, 3, 4, 5}));
  EXPECT_EQ(ComputeCalendarFigures(DateSelectVariant::Chart).numbers,
            (DrawRecord{6, 7, 9, 11, 15}));
}

TEST_F(DateSelection, EntryRowOfTheNewDrawShowsTheNextDateAndZeros) {
  PlaceEntryCursor(313);
  ASSERT_EQ(CalendarIndex, 1029);
  const CalendarFigures f = ComputeCalendarFigures(DateSelectVariant::Entry);
  EXPECT_EQ(f.dateText, "Thursday July 24, 1997");
  // Index 1029 is one past the last stored draw, so there is a date to show but no numbers, and
  // zeros stand in for them.
  EXPECT_EQ(f.numbers, (DrawRecord{0, 0, 0, 0, 0}));
  for (const std::string& t : f.numberTexts) EXPECT_EQ(t, "  0 ");
}

TEST_F(DateSelection, NumbersStandInTheirStoredOrder) {
  OpenDateSelection(DateSelectVariant::Graph);
  CalendarIndex = 269;  // draw 270 is stored as 2, 5, 17, 9, 11
  const CalendarFigures f = ComputeCalendarFigures(DateSelectVariant::Graph);
  EXPECT_EQ(f.numberTexts, (std::array<std::string, 5>{"  2 ", "  5 ", " 17 ", "  9 ", " 11 "}));
}

TEST_F(DateSelection, CountTextsOfTheFirstAndTheLastDraw) {
  // The date is padded to 29 characters before the count: 24 + 5 here, 21 + 8 for the next draw.
  // The count itself is the index plus one, with the singular for 1.
  EXPECT_EQ(SelectedDateCountTextOf(0), "Wednesday April 28, 1993" + Spaces(5) + " (1 Draw)");
  EXPECT_EQ(SelectedDateCountTextOf(1), "Friday April 30, 1993" + Spaces(8) + " (2 Draws)");
  EXPECT_EQ(SelectedDateCountTextOf(1028), "Wednesday July 23, 1997" + Spaces(6) + " (1029 Draws)");
  // The longest date (28 characters) still gets one space before the count.
  EXPECT_EQ(SelectedDateTextOf(1073), "Wednesday September 24, 1997");
  EXPECT_EQ(SelectedDateCountTextOf(1073),
            "Wednesday September 24, 1997" + Spaces(1) + " (1074 Draws)");

  OpenDateSelection(DateSelectVariant::Graph);
  EXPECT_EQ(SelectedDateCountText, "Wednesday April 28, 1993" + Spaces(5) + " (1 Draw)");
  CalendarIndex = 1028;
  // The assignment above cannot touch the two stored strings, so they need this call to catch up
  // with the cursor.
  UpdateSelectedDateTexts();
  EXPECT_EQ(SelectedDateText, "Wednesday July 23, 1997");
  EXPECT_EQ(SelectedDateCountText, "Wednesday July 23, 1997" + Spaces(6) + " (1029 Draws)");
}

TEST_F(DateSelection, April1993GridFramesThe28thInRowFiveColumnFour) {
  OpenDateSelection(DateSelectVariant::Graph);  // index 0, Wednesday April 28, 1993
  const CalendarFigures f = ComputeCalendarFigures(DateSelectVariant::Graph);
  // Weekdays count from Sunday as 1, so 5 is Thursday, April 1, 1993.
  EXPECT_EQ(f.firstWeekday, 5);
  EXPECT_EQ(f.monthDays, 30);
  // The heading is centred in 31 characters: "April  1993" has 11, which leaves (31 - 11) / 2 = 10
  // spaces on either side.
  EXPECT_EQ(f.monthHeading, Spaces(10) + "April  1993" + Spaces(10));
  // The date line is right-aligned to 40 characters, here 16 spaces and a date of 24.
  EXPECT_EQ(f.dateLine, Spaces(16) + "Wednesday April 28, 1993");

  const std::vector<int> row1 = {0, 0, 0, 0, 1, 2, 3};
  // Grid rows and columns start at 1 while the vector starts at 0, hence j - 1. Day 0 marks a
  // blank cell.
  for (int j = 1; j <= 7; ++j) EXPECT_EQ(f.cells[1][j].day, row1[j - 1]) << "column " << j;
  EXPECT_EQ(f.cells[1][4].text, Spaces(6));
  EXPECT_EQ(f.cells[1][5].text, "  1 ");
  // A cell's day is 7 * (row - 1) + column - firstWeekday + 1, so row 5, column 1 gives 28 + 1 - 5
  // + 1 = 25. Results outside 1 to monthDays are blank.
  EXPECT_EQ(f.cells[5][1].day, 25);
  EXPECT_EQ(f.cells[5][6].day, 30);
  EXPECT_EQ(f.cells[5][7].day, 0);
  for (int j = 1; j <= 7; ++j) {
    EXPECT_EQ(f.cells[6][j].day, 0) << "column " << j;
    EXPECT_EQ(f.cells[6][j].text, Spaces(6));
  }

  EXPECT_EQ(f.pickedRow, 5);
  EXPECT_EQ(f.pickedColumn, 4);
  const CalendarCell& picked = f.cells[5][4];
  EXPECT_EQ(picked.day, 28);
  EXPECT_TRUE(picked.picked);
  EXPECT_EQ(picked.text, " 28 ");
  EXPECT_EQ(picked.frameLeft, 144);
  EXPECT_EQ(picked.frameTop, 233);
  EXPECT_EQ(picked.frameRight, 175);
  EXPECT_EQ(picked.frameBottom, 262);
  EXPECT_EQ(picked.textX, 148);
  EXPECT_EQ(picked.textY, 240);
  // Counting the flag over the whole grid catches a second marked cell, which the checks on the
  // expected cell would miss.
  int pickedCells = 0;
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 7; ++j) pickedCells += f.cells[i][j].picked ? 1 : 0;
  EXPECT_EQ(pickedCells, 1);
}

TEST_F(DateSelection, StepMovesTheRedFrameAndLeavesTheOldCellGrey) {
  OpenDateSelection(DateSelectVariant::Graph);
  ASSERT_TRUE(StepSelection(ss_TrendGraphSelect, 1022));  // Friday April 30, 1993
  const CalendarFigures f = ComputeCalendarFigures(DateSelectVariant::Graph);
  EXPECT_FALSE(f.cells[5][4].picked);
  EXPECT_TRUE(f.cells[5][6].picked);
  EXPECT_EQ(f.cells[5][6].day, 30);
}

TEST_F(DateSelection, May1993GridUsesAllSixRows) {
  OpenDateSelection(DateSelectVariant::Graph);
  CalendarIndex = 2;  // Monday May 3, 1993
  const CalendarFigures f = ComputeCalendarFigures(DateSelectVariant::Graph);
  // May 1, 1993 is a Saturday, so six blanks and 31 days need 37 cells. Five rows hold 35, which
  // pushes the 30th and 31st into row 6.
  EXPECT_EQ(f.firstWeekday, 7);
  EXPECT_EQ(f.monthDays, 31);
  EXPECT_EQ(f.monthHeading, Spaces(11) + "May  1993" + Spaces(11));
  EXPECT_EQ(f.dateText, "Monday May  3, 1993");
  EXPECT_EQ(f.dateLine, Spaces(21) + "Monday May  3, 1993");
  for (int j = 1; j <= 6; ++j) EXPECT_EQ(f.cells[1][j].day, 0) << "column " << j;
  EXPECT_EQ(f.cells[1][7].day, 1);
  EXPECT_EQ(f.cells[6][1].day, 30);
  EXPECT_EQ(f.cells[6][2].day, 31);
  EXPECT_EQ(f.cells[6][2].text, " 31 ");
  EXPECT_EQ(f.cells[6][3].day, 0);
  EXPECT_EQ(f.pickedRow, 2);
  EXPECT_EQ(f.pickedColumn, 2);
  EXPECT_EQ(f.cells[2][2].day, 3);
  EXPECT_EQ(f.cells[2][2].text, "  3 ");
}

TEST_F(DateSelection, MonthHeadingOfEvenLengthEndsAtThirty) {
  OpenDateSelection(DateSelectVariant::Graph);
  CalendarIndex = 15;  // Wednesday June 2, 1993
  const CalendarFigures f = ComputeCalendarFigures(DateSelectVariant::Graph);
  EXPECT_EQ(f.dateText, "Wednesday June  2, 1993");
  // Ten characters leave 21 to share; integer division gives 10 per side, so the heading is 30
  // long instead of 31.
  EXPECT_EQ(f.monthHeading, Spaces(10) + "June  1993" + Spaces(10));
}

// from and to are CalendarIndex values, counted from 0.
struct ChartStep {
  int command;
  int from;
  int to;
};

TEST_F(DateSelection, ChartAndGraphStepsClampToTheArchive) {
  // 1021 and 1022 move by one draw, 1023 and 1024 by eight, 1025 and 1026 go to the first and last
  // draw. 301 to 304 go back 100, 200, 500 and 1000, and 401 to 404 go forward by the same
  // amounts. Cases sit on both sides of a limit: 404 from 28 lands exactly on 1028, and from 29 it
  // is cut to 1028.
  const std::vector<ChartStep> steps = {
      {1021, 0, 0},       {1021, 5, 4},       {1022, 1027, 1028}, {1022, 1028, 1028},
      {1023, 9, 1},       {1023, 8, 0},       {1023, 7, 0},       {1024, 1019, 1027},
      {1024, 1020, 1028}, {1024, 1021, 1028}, {1024, 1028, 1028}, {1025, 700, 0},
      {1026, 3, 1028},    {301, 99, 0},       {301, 100, 0},      {301, 101, 1},
      {302, 250, 50},     {303, 499, 0},      {303, 501, 1},      {304, 1028, 28},
      {401, 927, 1027},   {401, 928, 1028},   {401, 929, 1028},   {402, 828, 1028},
      {403, 100, 600},    {404, 27, 1027},    {404, 28, 1028},    {404, 29, 1028},
  };
  for (ScreenId state : {ss_FrequencyChartSelect, ss_TrendGraphSelect}) {
    for (const ChartStep& s : steps) {
      OpenDateSelection(state == ss_FrequencyChartSelect ? DateSelectVariant::Chart
                                                         : DateSelectVariant::Graph);
      ASSERT_EQ(SelectableDraws, 1029);
      CalendarIndex = static_cast<std::int16_t>(s.from);
      // The result is true even when the clamp leaves the index where it was, as for 1021 at 0: it
      // reports that the command was handled, not that the cursor moved.
      EXPECT_TRUE(StepSelection(state, s.command));
      EXPECT_EQ(CalendarIndex, s.to)
          << "state " << state << " command " << s.command << " from " << s.from;
    }
  }
}

struct EntryStep {
  int command;
  int fromRow;
  int toRow;
};

TEST_F(DateSelection, EntryStepsMoveRowAndIndexTogether) {
  // Rows are held within 1 to 313. Command 1026 goes to 312, the newest stored draw, even from the
  // new-draw row 313.
  const std::vector<EntryStep> steps = {
      {1021, 1, 1},     {1021, 2, 1},     {1022, 312, 313}, {1022, 313, 313}, {1023, 10, 2},
      {1023, 9, 1},     {1023, 5, 1},     {1023, 1, 1},     {1024, 304, 312}, {1024, 305, 313},
      {1024, 306, 313}, {1024, 313, 313}, {1026, 313, 312}, {1026, 1, 312},
  };
  for (const EntryStep& s : steps) {
    PlaceEntryCursor(s.fromRow);
    EXPECT_TRUE(StepSelection(ss_EntryDateSelect, s.command));
    EXPECT_EQ(EntryRow, s.toRow) << "command " << s.command << " from row " << s.fromRow;
    EXPECT_EQ(CalendarIndex, 1029 - 313 + s.toRow)
        << "command " << s.command << " from row " << s.fromRow;
  }
  PlaceEntryCursor(5);
  StepSelection(ss_EntryDateSelect, 1023);
  // The step is cut from eight rows to four, and the index must be cut with it: row 1 is 717,
  // whereas subtracting eight from the old index 721 would give 713.
  EXPECT_EQ(CalendarIndex, 1029 - 312);
  PlaceEntryCursor(306);
  StepSelection(ss_EntryDateSelect, 1024);
  EXPECT_EQ(CalendarIndex, 1029);
}

TEST_F(DateSelection, EntryBoundsUseTheCopyTakenAtOpening) {
  OpenDateSelection(DateSelectVariant::Entry);
  ASSERT_TRUE(AppendDraw(DrawRecord{1, 2, 3, 4, 5}));  // TotalDraws 1030, EntryTotal still 1029
  StepSelection(ss_EntryDateSelect, 1024);
  EXPECT_EQ(EntryRow, 313);
  // Row 313 gives 1029 from the total copied at opening; using the live total of 1030 would give
  // 1030.
  EXPECT_EQ(CalendarIndex, 1029);
  StepSelection(ss_EntryDateSelect, 1026);
  EXPECT_EQ(CalendarIndex, 1028);
}

TEST_F(DateSelection, EntryHasNoFirstDrawGoBackOrGoForward) {
  for (int command : {1025, 301, 304, 401, 404, 1020, 1013}) {
    PlaceEntryCursor(200);
    EXPECT_FALSE(StepSelection(ss_EntryDateSelect, command)) << command;
    EXPECT_EQ(EntryRow, 200);
    EXPECT_EQ(CalendarIndex, 1029 - 313 + 200);
  }
}

TEST_F(DateSelection, StepsAreIgnoredWhileAFollowOnScreenIsOpen) {
  for (ScreenId state :
       {ss_FrequencyChart, ss_TrendGraph, ss_EnterNewData, ss_MainWindow, ss_RegressionAnalyzer}) {
    for (int command : {1021, 1022, 1023, 1024, 1025, 1026, 301, 404}) {
      OpenDateSelection(DateSelectVariant::Graph);
      // Two openings are needed because Graph sets SelectableDraws and Entry sets EntryTotal, and
      // both are checked below.
      OpenDateSelection(DateSelectVariant::Entry);
      // Index 500 and row 100 do not match under the row formula, which would give 816, so an
      // ignored command that still recomputed either one would show up.
      CalendarIndex = 500;
      EntryRow = 100;
      UpdateSelectedDateTexts();
      const std::string date = SelectedDateText;
      const std::string count = SelectedDateCountText;
      EXPECT_FALSE(StepSelection(state, command)) << "state " << state << " command " << command;
      EXPECT_EQ(CalendarIndex, 500);
      EXPECT_EQ(EntryRow, 100);
      EXPECT_EQ(EntryTotal, 1029);
      EXPECT_EQ(SelectableDraws, 1029);
      EXPECT_EQ(SelectedDateText, date);
      EXPECT_EQ(SelectedDateCountText, count);
    }
  }
}

TEST_F(DateSelection, SelectionFollowsASavedNewDraw) {
  PlaceEntryCursor(313);
  ASSERT_TRUE(AppendDraw(DrawRecord{3, 1, 4, 15, 9}));
  FollowSavedNewDraw();
  EXPECT_EQ(EntryTotal, 1030);
  EXPECT_EQ(EntryRow, 312);
  // The index stays at 1029 while the row drops from 313 to 312, since the total grew by one: 1030
  // - 313 + 312 = 1029.
  EXPECT_EQ(CalendarIndex, 1029);
  EXPECT_EQ(SelectedDateText, "Thursday July 24, 1997");
  EXPECT_EQ(SelectedDateCountText, "Thursday July 24, 1997" + Spaces(7) + " (1030 Draws)");
  EXPECT_EQ(ComputeCalendarFigures(DateSelectVariant::Entry).numbers, (DrawRecord{3, 1, 4, 15, 9}));
  // One step ahead is again a new draw, the one after the stored one.
  StepSelection(ss_EntryDateSelect, 1022);
  EXPECT_EQ(EntryRow, 313);
  EXPECT_EQ(CalendarIndex, 1030);
  EXPECT_EQ(ComputeCalendarFigures(DateSelectVariant::Entry).dateText, "Friday July 25, 1997");
}

TEST_F(DateSelection, ShortHistoryKeepsTheEntryCursorOnDrawsThatHaveADate) {
  std::vector<DrawRecord> draws(100, DrawRecord{1, 2, 3, 4, 5});
  ASSERT_TRUE(LoadHistory(draws));
  OpenDateSelection(DateSelectVariant::Entry);
  for (int i = 0; i < 40; ++i) StepSelection(ss_EntryDateSelect, 1023);
  // With 100 draws, row 213 is index 0 and lower rows would be negative, so the lower limit here
  // is 213 instead of 1. Forty steps of eight rows are more than enough to reach it from 312.
  EXPECT_EQ(EntryRow, 213);
  EXPECT_EQ(CalendarIndex, 0);
  StepSelection(ss_EntryDateSelect, 1021);
  EXPECT_EQ(CalendarIndex, 0);
  EXPECT_EQ(ComputeCalendarFigures(DateSelectVariant::Entry).dateText, "Wednesday April 28, 1993");
}

}  // namespace

namespace {

// Every date the calendar can reach, over the largest history, fits where the screens write it:
// the date line in the draw panel (x 320 up to its frame at x 631), the date on the Trend Graph
// (x 140 up to "Tested Number:" at x 486) and the date with its count on the Frequency Chart
// (x 51 up to the client frame at x 635).
TEST_F(DateSelection, EveryDateOfTheLargestHistoryFitsItsPlace) {
  std::vector<DrawRecord> draws(MaxTotalDraws);
  // The five numbers of a draw are offset by 0, 5, 10, 15 and 20 modulo 26, so they are distinct
  // and lie within 1 to 26; draw 0 becomes 1, 6, 11, 16, 21.
  for (std::size_t i = 0; i < draws.size(); ++i)
    for (std::size_t k = 0; k < 5; ++k)
      draws[i][k] = static_cast<std::uint8_t>((i + 5 * k) % 26 + 1);
  ASSERT_TRUE(LoadHistory(draws));
  int line = 0, date = 0, count = 0;
  for (int i = 0; i < MaxTotalDraws; ++i) {
    CalendarIndex = static_cast<std::int16_t>(i);
    // The figures read the global cursor, so it is set before this call. The widest text of each
    // kind is kept, and the three limits are checked once after the loop.
    line = std::max(line, TextWidth(ComputeCalendarFigures(DateSelectVariant::Chart).dateLine));
    date = std::max(date, TextWidth(SelectedDateTextOf(CalendarIndex)));
    count = std::max(count, TextWidth(SelectedDateCountTextOf(CalendarIndex)));
  }
  EXPECT_LE(line, 631 - 320);
  EXPECT_LE(date, 486 - 140);
  EXPECT_LE(count, 635 - 51);
}

}  // namespace
