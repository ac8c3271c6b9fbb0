// The date selection screens running: layout, calendar pixels, steps, proceed and return.
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "app/MainWindow.h"
#include "app/ScreenRegistry.h"
#include "archive/ArchiveScreenTesting.h"
#include "archive/DateSelectScreen.h"
#include "archive/DateSelection.h"
#include "framework/Button.h"
#include "framework/Dialog.h"
#include "framework/HeadlessDriver.h"
#include "framework/MessageTable.h"
#include "resources/DialogResources.h"
#include "support/Golden.h"
#include "support/Pixels.h"
#include "support/ProgramFixture.h"

namespace {

using archive_testing::Spaces;
using pixels::CountColour;
using pixels::SamePixels;
using pixels::ShowsText;

// Stands in for the Enter New Data screen, which its own layer installs for state 7.
class TEntryStandIn : public TMainWindow {
 public:
  // Sets ScreenState itself, because the proceed tests compare it with ss_EnterNewData once 1020
  // has been pressed. Button 1017 is the way back that those tests press. The class adds no
  // handling for it, so the base class has to supply that.
  TEntryStandIn(TWindow* parent, std::string title) : TMainWindow(parent, std::move(title)) {
    ScreenState = ss_EnterNewData;
    AddButton(1017, "Exit without Saving", 327, 344, 305, 80);
    SetScreenAttributes("menu_3");
  }
};

using MenuShape = std::vector<std::tuple<int, std::string, bool>>;

// Walks depth first and appends a popup before the items inside it, so the order of the list
// mirrors the nesting. The recursion keeps adding to the same shape and never clears it, so the
// caller starts with an empty one.
void Flatten(const std::vector<TMenuItem>& items, MenuShape& shape) {
  for (const TMenuItem& item : items) {
    shape.emplace_back(item.id, item.text, item.grayed);
    Flatten(item.items, shape);
  }
}

// Every item of a menu with its grayed state, in order.
MenuShape ShapeOf(TWindow* window) {
  MenuShape shape;
  // A window without a menu gives an empty shape, so two such windows would compare equal.
  if (TMenu* menu = GetMenu(window)) Flatten(menu->items, shape);
  return shape;
}

// " 28 " / "  3 ": how a calendar cell or a number box writes a number.
std::string Cell(int n) {
  // Four characters for 0 to 99. The zero matters too: the new draw's boxes are expected to read "
  // 0 ".
  return n < 10 ? "  " + std::to_string(n) + " " : " " + std::to_string(n) + " ";
}

std::string DateLine(const std::string& date) {
  // Pads on the left to 40 characters: "Wednesday July 23, 1997" has 23, so 17 spaces go before
  // it. The date must not exceed 40 characters, since Spaces casts the count to an unsigned size.
  return Spaces(40 - static_cast<int>(date.size())) + date;
}

// Runs the three date selection screens in the whole program. Window 1 is the selection screen,
// above the main window and below a follow-on screen. The helpers read the expected numbers from
// the program's own tables, so a match proves that screen and table agree, not that the table is
// right; the tests with literal numbers cover that.
class DateSelectScreenTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    RegisterScreen({.state = ss_EnterNewData,
                    .over = ss_EntryDateSelect,
                    .title = "Enter New Data",
                    .menu = "menu_3",
                    .help = 1152,
                    .factory = FactoryOf<TEntryStandIn>()});
  }

  TWindow* WindowAt(std::size_t i) {
    const auto windows = desktop().Windows();
    // Too few open windows gives null instead of an out-of-range read, so Selection() is null
    // while just the main window is open.
    return i < windows.size() ? windows[i] : nullptr;
  }
  // Still finds the selection screen while a follow-on screen covers it, because it goes by
  // position and not by what is on top. Null also when window 1 is of another class.
  TDateSelectScreen* Selection() { return dynamic_cast<TDateSelectScreen*>(WindowAt(1)); }
  // The top window's own pixels, as its drawing left them (no buttons).
  const Surface& Kept() { return *desktop().TopClient(); }

  static bool Grayed(TWindow* window, int id) {
    const TMenuItem* item = FindMenuItem(*GetMenu(window), id);
    // False for a missing item as well as for an enabled one, so a test that expects false does
    // not prove that the item exists. The window must have a menu, as the result of GetMenu is
    // dereferenced unchecked.
    return item != nullptr && item->grayed;
  }

  // The picked draw's numbers in the five boxes.
  ::testing::AssertionResult ShowsNumbers(const Surface& s, const std::array<int, 5>& numbers) {
    // Box k has its text at x = 55k + 296, so 351 for the first and 571 for the fifth. The first
    // mismatch is returned as it is, to keep its own failure message.
    for (int k = 1; k <= 5; ++k) {
      auto r = ShowsText(s, 55 * k + 296, 168, Cell(numbers[k - 1]), Blue);
      if (!r) return r;
    }
    return ::testing::AssertionSuccess();
  }

  static std::array<int, 5> ArchiveNumbers(int index) {
    // The index counts from 0: 1028 is the last of the 1029 stored draws.
    const DrawRecord d = ArchiveRow(index);
    return {d[0], d[1], d[2], d[3], d[4]};
  }
  static std::array<int, 5> RecentNumbers(int row) {
    // The numbers stand in columns 1 to 5 here, unlike the archive row, which starts at 0. Row 312
    // is the newest stored draw and row 313 the new one being entered.
    const auto& r = RecentDraws[static_cast<std::size_t>(row)];
    return {r[1], r[2], r[3], r[4], r[5]};
  }

  // The step as the user makes it: a button of the screen or an item of its menus.
  void Step(int id) {
    // Button ids start at 1021 and the menu commands used here end at 404, so one comparison tells
    // them apart. Nothing is run to idle here, which lets the caller look at the screen before a
    // repaint.
    if (id >= 1021) {
      ASSERT_TRUE(Drive(desktop()).PressButton(id)) << id;
    } else {
      ASSERT_TRUE(Drive(desktop()).ChooseMenuItem(id)) << id;
    }
  }
};

struct ExpectedButton {
  int id;
  const char* caption;
  Rect bounds;
};

// What one selection screen must show right after its main button is pressed, with the cursor
// still on its start draw.
struct VariantCase {
  int mainButton;
  ScreenId state;
  const char* title;
  int helpId;
  // Whether the menu has the commands 301 to 304 and 401 to 404; the entry screen's menu has none
  // of them.
  bool goMenus;
  const char* prompt1;
  Point at1;
  const char* prompt2;
  Point at2;
  // In the order the screen creates them, since the test compares the two lists index by index.
  std::vector<ExpectedButton> buttons;
  int calendarIndex;
  const char* date;
};

const std::vector<VariantCase>& Variants() {
  // Built once and returned by reference. The entry variant has no 1025 button, so its 1026 takes
  // the whole bottom row, 10 to 310, where the others split it at 160.
  static const std::vector<VariantCase> variants = {
      {1004,
       ss_FrequencyChartSelect,
       "Frequency Chart - Select Date",
       1131,
       true,
       "Use Calendar to Select",
       {399, 265},
       "End-Date for the Chart",
       {403, 285},
       {{1020, "View Chart", {318, 310, 628, 367}},
        {1013, "Exit", {318, 367, 628, 424}},
        {1021, "1 Draw Back", {10, 310, 160, 348}},
        {1023, "8 Draws Back", {10, 348, 160, 386}},
        {1025, "First Draw", {10, 386, 160, 424}},
        {1022, "1 Draw Ahead", {160, 310, 310, 348}},
        {1024, "8 Draws Ahead", {160, 348, 310, 386}},
        {1026, "Last Draw", {160, 386, 310, 424}}},
       1028,
       "Wednesday July 23, 1997"},
      {1006,
       ss_EntryDateSelect,
       "Enter New or Change Old Data - Select Date",
       1151,
       false,
       "Please use Calendar",
       {405, 265},
       "to Select the Date",
       {415, 285},
       {{1020, "Enter/Change Data", {318, 310, 628, 367}},
        {1013, "Exit", {318, 367, 628, 424}},
        {1021, "1 Draw Back", {10, 310, 160, 348}},
        {1023, "8 Draws Back", {10, 348, 160, 386}},
        {1022, "1 Draw Ahead", {160, 310, 310, 348}},
        {1024, "8 Draws Ahead", {160, 348, 310, 386}},
        {1026, "Last Draw", {10, 386, 310, 424}}},
       1028,
       "Wednesday July 23, 1997"},
      {1007,
       ss_TrendGraphSelect,
       "Archives - Trend Graph Select Date",
       1161,
       true,
       "Use Calendar to Select",
       {395, 265},
       "Start-Date for the Graph",
       {393, 285},
       {{1020, "View Graph", {318, 310, 628, 367}},
        {1013, "Exit", {318, 367, 628, 424}},
        {1021, "1 Draw Back", {10, 310, 160, 348}},
        {1023, "8 Draws Back", {10, 348, 160, 386}},
        {1025, "First Draw", {10, 386, 160, 424}},
        {1022, "1 Draw Ahead", {160, 310, 310, 348}},
        {1024, "8 Draws Ahead", {160, 348, 310, 386}},
        {1026, "Last Draw", {160, 386, 310, 424}}},
       0,
       "Wednesday April 28, 1993"},
  };
  return variants;
}

TEST_F(DateSelectScreenTest, EachVariantOpensWithItsButtonsMenuAndStartDraw) {
  for (const VariantCase& v : Variants()) {
    SCOPED_TRACE(v.title);
    Press(v.mainButton);
    ASSERT_NE(Selection(), nullptr);
    EXPECT_EQ(desktop().Title(), v.title);
    const auto& buttons = Selection()->Buttons();
    ASSERT_EQ(buttons.size(), v.buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_EQ(buttons[i]->Id(), v.buttons[i].id) << i;
      EXPECT_EQ(buttons[i]->Caption(), v.buttons[i].caption) << i;
      EXPECT_EQ(buttons[i]->Bounds(), v.buttons[i].bounds) << v.buttons[i].id;
    }
    ASSERT_NE(FindMenuItem(*GetMenu(Selection()), v.helpId), nullptr);
    // The first and the last of the jump commands stand for both groups, 301 to 304 and 401 to
    // 404.
    EXPECT_EQ(FindMenuItem(*GetMenu(Selection()), 301) != nullptr, v.goMenus);
    EXPECT_EQ(FindMenuItem(*GetMenu(Selection()), 404) != nullptr, v.goMenus);
    EXPECT_TRUE(Grayed(desktop().MainWindow(), 12));
    EXPECT_TRUE(Grayed(desktop().MainWindow(), 113));

    EXPECT_EQ(CalendarIndex, v.calendarIndex);
    EXPECT_EQ(SelectableDraws, 1029);
    EXPECT_EQ(SelectedDateText, v.date);
    const Surface& s = Kept();
    EXPECT_TRUE(ShowsText(s, 320, 96, DateLine(v.date), Yellow));
    // The entry screen takes its numbers from the table of recent draws, row 312, and the other
    // two from the archive at the cursor.
    EXPECT_TRUE(ShowsNumbers(
        s, v.state == ss_EntryDateSelect ? RecentNumbers(312) : ArchiveNumbers(v.calendarIndex)));
    EXPECT_TRUE(ShowsText(s, 412, 45, "Quintara", Navy));
    EXPECT_TRUE(ShowsText(s, 410, 65, "Numbers Drawn on:", Navy));
    EXPECT_TRUE(ShowsText(s, v.at1.x, v.at1.y, v.prompt1, Navy));
    EXPECT_TRUE(ShowsText(s, v.at2.x, v.at2.y, v.prompt2, Navy));
    // Back to the main window, whose button the next round presses.
    Press(1013);
  }
}

TEST_F(DateSelectScreenTest, StartDrawsOfTheBuiltInHistory) {
  Press(1004);
  // Literal numbers, because the variant test compares the boxes with the tables and would not
  // notice a change in the tables themselves.
  EXPECT_TRUE(ShowsNumbers(Kept(), {6, 7, 9, 11, 15}));
  Press(1013);
  Press(1007);
  EXPECT_TRUE(ShowsNumbers(Kept(), {6, 8, 14, 22, 26}));
  Press(1013);
  Press(1006);
  // Row 312 is the same draw as archive index 1028, so the boxes must read as they do on the chart
  // selection.
  EXPECT_EQ(EntryRow, 312);
  EXPECT_EQ(EntryTotal, 1029);
  EXPECT_TRUE(ShowsNumbers(Kept(), {6, 7, 9, 11, 15}));
}

TEST_F(DateSelectScreenTest, FramesLinesAndBoxes) {
  Press(1007);
  const Surface& s = Kept();
  // Outer frame, then the calendar panel and the draw panel, which share x = 313.
  for (Point p : {Point{1, 1}, Point{636, 200}, Point{300, 438}, Point{0, 100}, Point{637, 100}})
    EXPECT_EQ(s.At(p.x, p.y), Red) << p.x << "," << p.y;
  for (Point p : {Point{5, 200}, Point{313, 200}, Point{632, 200}, Point{160, 434}, Point{500, 5}})
    EXPECT_EQ(s.At(p.x, p.y), Magenta) << p.x << "," << p.y;
  // The outer columns run from the heading row down, the inner ones from the weekday row.
  EXPECT_EQ(s.At(20, 20), Blue);
  EXPECT_EQ(s.At(21, 20), Blue);
  EXPECT_EQ(s.At(22, 20), LightGrey);
  EXPECT_EQ(s.At(300, 20), Blue);
  EXPECT_EQ(s.At(60, 30), LightGrey);  // no inner column in the heading row
  EXPECT_EQ(s.At(60, 70), Blue);
  EXPECT_EQ(s.At(260, 295), Blue);
  for (int i = -1; i <= 7; ++i) EXPECT_EQ(s.At(150, 36 * i + 50), Blue) << "row line " << i;
  EXPECT_EQ(s.At(150, 36 * 7 + 52), LightGrey);
  for (int k = 1; k <= 5; ++k) {
    // Box k runs from x = 55k + 290 to 55k + 325: 345 to 380 for the first, 565 to 600 for the
    // fifth.
    EXPECT_EQ(s.At(55 * k + 290, 175), Magenta) << "box " << k;
    EXPECT_EQ(s.At(55 * k + 325, 175), Magenta) << "box " << k;
    EXPECT_EQ(s.At(55 * k + 300, 194), Magenta) << "box " << k;
  }
  const char* days[] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
  for (int i = 0; i <= 6; ++i) EXPECT_TRUE(ShowsText(s, 40 * i + 32, 60, days[i], Yellow));
}

TEST_F(DateSelectScreenTest, April1993GridWithTheTwentyEighthFramedRed) {
  Press(1007);  // the first draw, Wednesday April 28, 1993
  const Surface& s = Kept();
  // Ten spaces on each side of 11 characters make 31. The May and September tests also come to 31,
  // with 11 and 8 spaces a side, so a short month name covers a longer one drawn before it.
  EXPECT_TRUE(ShowsText(s, 82, 24, Spaces(10) + "April  1993" + Spaces(10), Black));
  // April 1 was a Thursday: three days in row 1, the 30th in row 5, row 6 empty.
  const int grid[6][7] = {{0, 0, 0, 0, 1, 2, 3},        {4, 5, 6, 7, 8, 9, 10},
                          {11, 12, 13, 14, 15, 16, 17}, {18, 19, 20, 21, 22, 23, 24},
                          {25, 26, 27, 28, 29, 30, 0},  {0, 0, 0, 0, 0, 0, 0}};
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 7; ++j) {
      // A zero in the grid stands for a day outside the month, and its cell must hold blanks. Row
      // and column count from 1 in the pixel formulas, hence the - 1: the 28th, row 5 and column
      // 4, has its text at 148, 240.
      const int day = grid[i - 1][j - 1];
      EXPECT_TRUE(ShowsText(s, 40 * j - 12, 36 * i + 60, day ? Cell(day) : Spaces(6), Black))
          << "row " << i << " column " << j;
    }
  // The red frame of row 5, column 4: (144,233)-(175,262), three pixels wide, and nothing else
  // in the grid is red.
  for (Point p :
       {Point{144, 233}, Point{143, 240}, Point{145, 240}, Point{160, 232}, Point{160, 234},
        Point{175, 250}, Point{176, 250}, Point{160, 262}, Point{175, 262}, Point{144, 262}})
    EXPECT_EQ(s.At(p.x, p.y), Red) << p.x << "," << p.y;
  EXPECT_EQ(s.At(160, 236), LightGrey);
  EXPECT_EQ(s.At(142, 240), LightGrey);
  EXPECT_EQ(s.At(177, 250), LightGrey);
  const Rect grid_area{22, 88, 300, 301};
  // The small rectangle holds the frame with a pixel to spare on each side and lies inside the
  // grid, so equal counts mean that no red is left elsewhere in it.
  EXPECT_EQ(CountColour(s, grid_area, Red), CountColour(s, Rect{142, 231, 178, 265}, Red));
}

TEST_F(DateSelectScreenTest, May1993FillsAllSixRows) {
  Press(1007);
  Press(1022);
  Press(1022);  // Monday May 3, 1993
  const Surface& s = Kept();
  EXPECT_TRUE(ShowsText(s, 82, 24, Spaces(11) + "May  1993" + Spaces(11), Black));
  EXPECT_TRUE(ShowsText(s, 320, 96, DateLine("Monday May  3, 1993"), Yellow));
  // May 1 was a Saturday, so it stands alone at the end of row 1 and pushes the 30th and 31st into
  // row 6.
  EXPECT_TRUE(ShowsText(s, 40 * 7 - 12, 36 + 60, Cell(1), Black));
  EXPECT_TRUE(ShowsText(s, 40 * 6 - 12, 36 + 60, Spaces(6), Black));
  EXPECT_TRUE(ShowsText(s, 40 * 1 - 12, 36 * 6 + 60, Cell(30), Black));
  EXPECT_TRUE(ShowsText(s, 40 * 2 - 12, 36 * 6 + 60, Cell(31), Black));
  EXPECT_TRUE(ShowsText(s, 40 * 3 - 12, 36 * 6 + 60, Spaces(6), Black));
  // The 3rd (row 2, column 2) is framed; April's frame in row 5, column 4 is grey again.
  EXPECT_EQ(s.At(64, 125), Red);
  // The frame of row i, column j starts at x = 40j - 16, y = 36i + 53 and ends 31 to the right and
  // 29 down: here 64, 125 to 95, 154.
  EXPECT_EQ(s.At(95, 154), Red);
  EXPECT_EQ(s.At(144, 233), LightGrey);
  EXPECT_EQ(s.At(175, 262), LightGrey);
}

// One step and where it must leave the cursor. The cases form a chain: each starts where the one
// before ended, so inserting or reordering one changes the expectations after it.
struct StepCase {
  int id;  // a button 1021..1026 or a menu command 301..404
  int calendarIndex;
  const char* date;
};

TEST_F(DateSelectScreenTest, StepsMoveTheCursorAndRedrawAtOnce) {
  // The buttons move by 1 or 8 draws or to either end, and stop at the ends: 1021 at 0 stays at 0,
  // 1022 at 1028 stays at 1028. The menu commands jump further: 402 takes 0 to 200, 401 then 200
  // to 300, 303 takes 1028 to 528, and 304 from 228 stops at 0.
  const std::vector<StepCase> steps = {
      {1022, 1, "Friday April 30, 1993"},      {1024, 9, "Wednesday May 19, 1993"},
      {1021, 8, "Monday May 17, 1993"},        {1023, 0, "Wednesday April 28, 1993"},
      {1021, 0, "Wednesday April 28, 1993"},   {1026, 1028, "Wednesday July 23, 1997"},
      {1022, 1028, "Wednesday July 23, 1997"}, {1025, 0, "Wednesday April 28, 1993"},
      {402, 200, "Friday May 20, 1994"},       {401, 300, "Friday October  7, 1994"},
      {404, 1028, "Wednesday July 23, 1997"},  {303, 528, "Wednesday August 23, 1995"},
      {301, 428, "Wednesday April  5, 1995"},  {302, 228, "Wednesday June 29, 1994"},
      {304, 0, "Wednesday April 28, 1993"},    {403, 500, "Friday July 14, 1995"},
  };
  Press(1007);
  TWindow* screen = Selection();
  const Rect dateAndNumbers{320, 96, 620, 184};
  for (const StepCase& c : steps) {
    SCOPED_TRACE(c.id);
    Step(c.id);
    EXPECT_EQ(CalendarIndex, c.calendarIndex);
    EXPECT_EQ(SelectedDateText, c.date);
    // Drawn before any repaint: a button leaves nothing to repaint, a menu only what its popup
    // covered, which is not where the date and the numbers stand.
    if (c.id >= 1021) {
      EXPECT_FALSE(desktop().HasPendingPaint());
    }
    EXPECT_TRUE(Intersect(screen->UpdateRect(), dateAndNumbers).Empty());
    EXPECT_TRUE(ShowsText(screen->Client(), 320, 96, DateLine(c.date), Yellow));
    EXPECT_TRUE(ShowsNumbers(screen->Client(), ArchiveNumbers(c.calendarIndex)));
    // Clears what the menu popup left to repaint, so the next step is judged on its own paint
    // alone.
    desktop().RunUntilIdle();
  }
}

// Row and index name the same draw in two tables and differ by 716 in each case: row 304 goes with
// index 1020, row 313 with 1029.
struct EntryStepCase {
  int id;
  int entryRow;
  int calendarIndex;
  const char* date;
};

TEST_F(DateSelectScreenTest, EntryStepsMoveRowAndDrawTogether) {
  // From row 312 the first step ahead reaches the new draw, 313, and the second stays there. 1026
  // goes to the last stored draw, 312, and not to the new one; then 8 back gives 304, 1 back 303
  // and 8 ahead 311.
  const std::vector<EntryStepCase> steps = {
      {1022, 313, 1029, "Thursday July 24, 1997"},  {1022, 313, 1029, "Thursday July 24, 1997"},
      {1026, 312, 1028, "Wednesday July 23, 1997"}, {1023, 304, 1020, "Friday July 11, 1997"},
      {1021, 303, 1019, "Thursday July 10, 1997"},  {1024, 311, 1027, "Tuesday July 22, 1997"},
  };
  Press(1006);
  for (const EntryStepCase& c : steps) {
    SCOPED_TRACE(c.id);
    ASSERT_TRUE(Drive(desktop()).PressButton(c.id));
    EXPECT_FALSE(desktop().HasPendingPaint());
    EXPECT_EQ(EntryRow, c.entryRow);
    EXPECT_EQ(CalendarIndex, c.calendarIndex);
    EXPECT_TRUE(ShowsText(Kept(), 320, 96, DateLine(c.date), Yellow));
    // The new draw (row 313) shows five zeros.
    EXPECT_TRUE(ShowsNumbers(Kept(), RecentNumbers(c.entryRow)));
  }
  // The loop only compares the screen with the table, so the zeros of the table row are checked
  // here by themselves.
  EXPECT_EQ(RecentNumbers(313), (std::array<int, 5>{0, 0, 0, 0, 0}));
}

TEST_F(DateSelectScreenTest, RedrawCommandDrawsTheCursorWhereverItStands) {
  Press(1004);
  // Writing the cursor draws nothing; the command that follows, sent to the main window and not to
  // the selection screen, has to bring the picture and the date texts into line.
  CalendarIndex = 66;  // Wednesday September 29, 1993
  desktop().SendCommand(desktop().MainWindow(), cm_RedrawCalendar);
  EXPECT_FALSE(desktop().HasPendingPaint());
  EXPECT_EQ(SelectedDateText, "Wednesday September 29, 1993");
  // The count is the index plus one: cursor 66 stands on the 67th draw.
  EXPECT_EQ(SelectedDateCountText, "Wednesday September 29, 1993" + Spaces(1) + " (67 Draws)");
  EXPECT_TRUE(ShowsText(Kept(), 82, 24, Spaces(8) + "September  1993" + Spaces(8), Black));
  EXPECT_TRUE(ShowsText(Kept(), 320, 96, DateLine("Wednesday September 29, 1993"), Yellow));
  // September 1 was a Wednesday: the 29th is in row 5, column 4; July 23 (row 4) is grey again.
  EXPECT_EQ(Kept().At(144, 233), Red);
  EXPECT_EQ(Kept().At(144, 197), LightGrey);
}

TEST_F(DateSelectScreenTest, ImmediateRedrawLeavesNothingOfTheEarlierPick) {
  // Long and short dates and month names after one another.
  std::vector<int> steps = {402};
  // Eleven steps of 8 from 200 give 288, and the five single steps after them 293.
  for (int i = 0; i < 11; ++i) steps.push_back(1024);
  for (int i = 0; i < 5; ++i) steps.push_back(1022);  // 293, Wednesday September 28, 1994
  for (int id : {1025, 1022, 1022, 1026, 304, 403, 1023, 1021}) steps.push_back(id);
  Press(1007);
  TWindow* screen = Selection();
  for (int id : steps) {
    SCOPED_TRACE(id);
    Step(id);
    desktop().RunUntilIdle();
    // A copy, since the repaint below draws over the window's own pixels.
    const Surface drawn = screen->Client();
    // Invalidates the whole client area with erasing, so the next paint starts from a bare
    // background. Whatever the step's direct drawing left of an earlier date or month would then
    // show up as a difference.
    InvalidateRect(screen, nullptr, true);
    desktop().RunUntilIdle();
    EXPECT_TRUE(SamePixels(drawn, screen->Client())) << "at index " << CalendarIndex;
  }
  // The end of the chain: 1028 less 1000 by 304 is 28, plus 500 by 403 is 528, less 8 is 520, less
  // 1 is 519. Only here does 304 show its full distance, as it is not stopped at 0.
  EXPECT_EQ(CalendarIndex, 519);
}

struct ProceedCase {
  int mainButton;
  // Without it, a screen that went back to its start draw on return would pass as one that kept
  // its cursor.
  int step;  // moves the cursor off its start first
  ScreenId state;
  ScreenId followState;
  const char* followTitle;
  int helpId;
  bool goMenus;
};

const std::vector<ProceedCase>& ProceedCases() {
  // The chart steps back from the last draw to 1027, the graph ahead from the first to 1, and the
  // entry from row 312 to the new draw, 313.
  static const std::vector<ProceedCase> cases = {
      {1004, 1021, ss_FrequencyChartSelect, ss_FrequencyChart, "Frequency Chart", 1131, true},
      {1007, 1022, ss_TrendGraphSelect, ss_TrendGraph, "Trend Graph", 1161, true},
      {1006, 1022, ss_EntryDateSelect, ss_EnterNewData, "Enter New Data", 1151, false},
  };
  return cases;
}

TEST_F(DateSelectScreenTest, ProceedGraysTheSelectionMenuAndReturnEnablesIt) {
  for (const ProceedCase& c : ProceedCases()) {
    SCOPED_TRACE(c.followTitle);
    Press(c.mainButton);
    Press(c.step);
    TWindow* selection = Selection();
    // Menu, pixels, cursor and row are copied before proceeding, to be compared once 1017 has
    // closed the follow-on screen.
    const MenuShape menuBefore = ShapeOf(selection);
    const Surface before = Client();
    const int index = CalendarIndex;
    const int row = EntryRow;

    Press(1020);
    EXPECT_EQ(ScreenState, c.followState);
    ASSERT_EQ(desktop().Windows().size(), 3u);
    TWindow* followOn = desktop().TopWindow();
    EXPECT_EQ(followOn->Parent(), selection);
    EXPECT_EQ(desktop().Title(), c.followTitle);
    EXPECT_TRUE(Grayed(selection, c.helpId));
    for (int id : {301, 302, 303, 304, 401, 402, 403, 404}) {
      // For the entry menu this checks that proceeding, which grays these commands elsewhere, does
      // not add them.
      EXPECT_EQ(FindMenuItem(*GetMenu(selection), id) != nullptr, c.goMenus) << id;
      if (c.goMenus) {
        EXPECT_TRUE(Grayed(selection, id)) << id;
      }
    }
    EXPECT_TRUE(Grayed(desktop().MainWindow(), 12));

    Press(1017);
    EXPECT_EQ(ScreenState, c.state);
    EXPECT_EQ(desktop().TopWindow(), selection);
    // Everything enabled again; the entry menu, which has no Go commands, gained nothing.
    EXPECT_EQ(ShapeOf(selection), menuBefore);
    EXPECT_FALSE(Grayed(selection, c.helpId));
    EXPECT_EQ(CalendarIndex, index);
    EXPECT_EQ(EntryRow, row);
    EXPECT_TRUE(SamePixels(Client(), before));
    Press(1013);
  }
}

TEST_F(DateSelectScreenTest, EveryCommandOfTheSelectionIsIgnoredWhileItsFollowOnIsOpen) {
  for (const ProceedCase& c : ProceedCases()) {
    SCOPED_TRACE(c.followTitle);
    Press(c.mainButton);
    Press(c.step);
    TWindow* selection = Selection();
    Press(1020);
    TWindow* followOn = desktop().TopWindow();
    // make_tuple copies the values, so later changes to the globals do not reach this snapshot.
    const auto state = std::make_tuple(ScreenState, CalendarIndex, SelectableDraws, EntryRow,
                                       EntryTotal, SelectedDateText, SelectedDateCountText);
    const MenuShape selectionMenu = ShapeOf(selection);
    const MenuShape mainMenu = ShapeOf(desktop().MainWindow());
    const Surface selectionPixels = selection->Client();
    const Surface seen = Client();

    // As if the follow-on screen were moved aside and the selection screen's controls used.
    for (int id : {1020, 1013, 1021, 1022, 1023, 1024, 1025, 1026})
      selection->Dispatch(Message{MessageKind::Button, id, {}});
    // Each command goes both to the selection screen directly and through the main window, the two
    // ways by which it could arrive. Dispatching passes by the grayed menu items, so the handlers
    // themselves must ignore it.
    for (int id : {301, 302, 303, 304, 401, 402, 403, 404}) {
      selection->Dispatch(Message{MessageKind::Command, id, {}});
      desktop().SendCommand(desktop().MainWindow(), id);
    }
    // The main window's buttons for the three selection screens must not open a second one over
    // the first.
    for (int id : {1004, 1006, 1007})
      desktop().MainWindow()->Dispatch(Message{MessageKind::Button, id, {}});
    desktop().RunUntilIdle();

    EXPECT_EQ(std::make_tuple(ScreenState, CalendarIndex, SelectableDraws, EntryRow, EntryTotal,
                              SelectedDateText, SelectedDateCountText),
              state);
    EXPECT_EQ(desktop().Windows().size(), 3u);
    EXPECT_EQ(desktop().TopWindow(), followOn);
    // The menus are compared too, as a handler that ran halfway could enable or gray items without
    // moving the cursor.
    EXPECT_EQ(ShapeOf(selection), selectionMenu);
    EXPECT_EQ(ShapeOf(desktop().MainWindow()), mainMenu);
    // The selection screen's own pixels are checked apart from what is seen, because the follow-on
    // screen on top would hide a change in them.
    EXPECT_TRUE(SamePixels(selection->Client(), selectionPixels));
    EXPECT_TRUE(SamePixels(Client(), seen));

    // A repaint of the selection screen meanwhile shows the same calendar.
    InvalidateRect(selection, nullptr, true);
    desktop().RunUntilIdle();
    EXPECT_TRUE(SamePixels(selection->Client(), selectionPixels));
    Press(1017);
    Press(1013);
  }
}

TEST_F(DateSelectScreenTest, ExitReturnsToTheMainWindowAndTheNextOpeningStartsAfresh) {
  for (const VariantCase& v : Variants()) {
    SCOPED_TRACE(v.title);
    Press(v.mainButton);
    // Takes the chart and entry cursors off the newest draw, so that finding 1028 again after
    // reopening shows that opening resets them.
    Press(1021);
    Press(1013);
    EXPECT_EQ(ScreenState, ss_MainWindow);
    EXPECT_EQ(desktop().Windows().size(), 1u);
    EXPECT_FALSE(Grayed(desktop().MainWindow(), 12));
    // The items grayed while a selection screen was open, 12 and 113 among them, must be enabled
    // again.
    for (int id = 109; id <= 118; ++id) EXPECT_FALSE(Grayed(desktop().MainWindow(), id)) << id;
    Press(v.mainButton);
    EXPECT_EQ(ScreenState, v.state);
    EXPECT_EQ(CalendarIndex, v.calendarIndex);
    Press(1013);
  }
}

TEST_F(DateSelectScreenTest, GoldenPicturesAtTheStart) {
  const std::vector<std::pair<int, const char*>> screens = {{1004, "archive_chart_select"},
                                                            {1006, "archive_entry_select"},
                                                            {1007, "archive_graph_select"}};
  for (const auto& [button, name] : screens) {
    Press(button);
    // Taken right after opening, with the cursor on the start draw, so the picture does not depend
    // on earlier steps.
    EXPECT_GOLDEN(Frame(), name);
    Press(1013);
  }
}

}  // namespace
