// The pick of the date selection screens: cursor, step commands, date texts, calendar figures.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/ScreenState.h"
#include "history/DrawCalendar.h"
#include "history/DrawHistory.h"

// The three date selection screens and the follow-on screen each opens.
enum class DateSelectVariant {
  Chart,  // ScreenState 5, follow-on Frequency Chart in state 11
  Entry,  // ScreenState 7, follow-on Enter New Data in state 13
  Graph,  // ScreenState 8, follow-on Trend Graph in state 12
};

// The variant a selection screen or its follow-on screen belongs to: 5 or 11 chart, 7 or 13 entry,
// 8 or 12 graph; no variant for any other state.
std::optional<DateSelectVariant> VariantOfScreenState(ScreenId screenState);

// Archive index of the draw under the cursor. Chart and graph: 0..SelectableDraws - 1. Entry:
// EntryTotal - 312 .. EntryTotal, the top being the draw not stored yet.
extern std::int16_t CalendarIndex;
// Draws the chart and graph cursors can reach (TotalDraws when those screens open).
extern std::int16_t SelectableDraws;
// Entry variant: the RecentDraws row under the cursor, 1..312 stored draws, 313 the new draw.
// Always CalendarIndex = EntryTotal - 313 + EntryRow.
extern std::int16_t EntryRow;
// TotalDraws as it was when the entry variant opened; its bounds use this copy.
extern std::int16_t EntryTotal;
// Date of the draw under the cursor ("Wednesday April 28, 1993") and the same padded to 29
// characters with the draw count behind it; both refreshed by every calendar redraw.
extern std::string SelectedDateText;
extern std::string SelectedDateCountText;

// The selection a screen starts from. Chart: the newest draw. Graph: the first draw. Entry: the
// newest draw, RecentDraws row 312. Reads TotalDraws; refreshes the two date texts.
void OpenDateSelection(DateSelectVariant variant);

// A step button (1021..1026) or Go Back / Go Forward command (301..304, 401..404) on the open
// selection screen in `screenState`. Moves the cursor with clamping and returns true when the
// calendar must be redrawn (also when the cursor stayed where it was). Returns false and changes
// nothing while a follow-on screen is open (state above 10), outside the selection screens, and
// for an id the variant does not have (First Draw, Go Back, Go Forward in the entry variant).
// With fewer than 312 draws stored, the entry cursor stops at the first draw's row.
bool StepSelection(ScreenId screenState, int commandId);
// Home on the entry calendar, which has no First Draw button: its cursor goes to the oldest row
// it reaches, as First Draw takes the other calendars to their first draw. False, changing
// nothing, in any other state.
bool StepToFirstEntryRow(ScreenId screenState);

// After a new draw was stored from the entry screen: the entry bounds take in the new TotalDraws
// and the cursor stands on the stored draw (row 312). Call only once the store write succeeded.
void FollowSavedNewDraw();

// "Wednesday April 28, 1993" for the draw at this archive index.
std::string SelectedDateTextOf(std::int16_t calendarIndex);
// The date text padded to 29 characters, then " (", the draw number and " Draw)" / " Draws)".
std::string SelectedDateCountTextOf(std::int16_t calendarIndex);
// Sets SelectedDateText and SelectedDateCountText from CalendarIndex.
void UpdateSelectedDateTexts();

// The month grid: six week rows of seven days.
constexpr int CalendarRows = 6;
constexpr int CalendarColumns = 7;  // column 1 is Sunday

// One cell of the month grid, row i 1..6 from the top, column j 1..7 from the left.
struct CalendarCell {
  int day = 0;          // 1..31, or 0 for an empty cell
  bool picked = false;  // the picked day: its frame is red, every other cell's light grey
  int frameLeft = 0;    // frame (40j - 16, 36i + 53)-(40j + 15, 36i + 82), width 3
  int frameTop = 0;
  int frameRight = 0;
  int frameBottom = 0;
  int textX = 0;  // (40j - 12, 36i + 60)
  int textY = 0;
  std::string text;  // " 28 " for a day, six spaces for an empty cell
};

// The figures of one calendar redraw.
struct CalendarFigures {
  DrawDate date;              // of the draw under the cursor
  std::string dateText;       // what SelectedDateText becomes
  std::string dateCountText;  // what SelectedDateCountText becomes
  std::string dateLine;       // dateText padded on the left to 40 characters, at (320,96)
  std::string monthHeading;  // "April  1993" widened by a space at each end to 30 or 31, at (82,24)
  int firstWeekday = 0;      // MonthStartWeekday, 1 = Sunday
  int monthDays = 0;         // DaysInMonth
  // cells[i][j] for i 1..6, j 1..7; row 0 and column 0 unused.
  std::array<std::array<CalendarCell, CalendarColumns + 1>, CalendarRows + 1> cells{};
  int pickedRow = 0;  // grid row and column of the red frame
  int pickedColumn = 0;
  // The picked draw's numbers in stored order, number k at [k - 1]: RecentDraws row EntryRow in
  // the entry variant (zeros for the new draw), ArchiveTable row CalendarIndex otherwise.
  DrawRecord numbers{};
  std::array<std::string, 5> numberTexts;  // " 6  "-style, number k at (55k + 296, 168)
  std::array<int, 5> numberTextX{};
  int numberTextY = 168;
};

// The calendar for the draw under the cursor (CalendarIndex, and EntryRow in the entry variant),
// from the tables as they are now. Changes nothing: the redraw runs UpdateSelectedDateTexts()
// and then draws these figures. They stay valid until the next call.
const CalendarFigures& ComputeCalendarFigures(DateSelectVariant variant);

// Archive index of the draw held on day `day` (1..31) of the month under the cursor, or -1 when
// none falls on it; past the newest draw it is the index the draw of that day will have.
int DrawIndexOnDay(int day);
// A click on day `day` (1..31) of the month shown: the cursor goes to the draw held that day, kept
// within the bounds the step buttons keep. False, changing nothing, when no draw falls on that
// day or no selection screen is open (the same states as StepSelection).
bool SelectDrawOnDay(ScreenId screenState, int day);
