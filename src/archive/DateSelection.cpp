// The pick of the date selection screens: opening values, step commands, texts, calendar figures.
#include "archive/DateSelection.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

#include "app/ScreenState.h"
#include "canvas/TextFormat.h"

// Holds the pick of the date selection screens as a global cursor, CalendarIndex, and derives the
// date texts, the picked numbers and the month grid from it. OpenDateSelection sets the cursor and
// its bounds when a screen opens; step commands and calendar clicks then move it within those
// bounds and report whether a redraw is due. The entry variant has a second cursor, EntryRow,
// which must move together with CalendarIndex because the numbers come from the row and the date
// from the index.
std::int16_t CalendarIndex = 0;
std::int16_t SelectableDraws = 0;
std::int16_t EntryRow = RingDrawSlots;
std::int16_t EntryTotal = 0;
std::string SelectedDateText;
std::string SelectedDateCountText;

namespace {

constexpr int GoBackFirst = 301;     // 301..304
constexpr int GoForwardFirst = 401;  // 401..404
constexpr std::array<int, 4> GoDrawCounts = {100, 200, 500, 1000};

std::int16_t Int16(int value) {
  return static_cast<std::int16_t>(value);
}

// Works on copies of the bound and the cursor. A known id returns true even when the cursor is
// already at its bound; false means only that the id is not handled here.
bool StepChartOrGraph(int commandId) {
  const int s = SelectableDraws;
  const int c = CalendarIndex;
  switch (commandId) {
    case 1021:
      if (c > 0) CalendarIndex = Int16(c - 1);
      return true;
    case 1022:
      if (c < s - 1) CalendarIndex = Int16(c + 1);
      return true;
    case 1023: CalendarIndex = Int16(c >= 8 ? c - 8 : 0); return true;
    // With 100 draws, index 91 steps to 99, and 92 or higher also lands on 99, the last index.
    case 1024: CalendarIndex = Int16(c < s - 8 ? c + 8 : s - 1); return true;
    case 1025: CalendarIndex = 0; return true;
    case 1026: CalendarIndex = Int16(s - 1); return true;
    default: break;
  }
  // The position in GoDrawCounts is also the offset from both base ids: 302 goes back 200 draws,
  // 403 goes forward 500. The order of the table therefore has to match the order of the ids.
  for (std::size_t k = 0; k < GoDrawCounts.size(); ++k) {
    const int n = GoDrawCounts[k];
    if (commandId == GoBackFirst + static_cast<int>(k)) {
      CalendarIndex = Int16(c >= n ? c - n : 0);
      return true;
    }
    if (commandId == GoForwardFirst + static_cast<int>(k)) {
      CalendarIndex = Int16(c < s - n ? c + n : s - 1);
      return true;
    }
  }
  return false;
}

// Lowest row the entry cursor may reach: row 1, unless the history is shorter than the ring,
// where the rows above the first draw have no archive index and no date.
int FirstEntryRow() {
  // With 100 draws the result is row 213, whose archive index is 100 - 313 + 213 = 0. From 312
  // draws on it is row 1.
  return std::max(1, NewDrawRow - EntryTotal);
}

// Moves both entry cursors at once, which keeps their fixed distance. With EntryTotal 500, row 312
// gives index 499, the newest stored draw, and row 313 gives 500, the index the next draw will
// take.
void SetEntryRow(int row) {
  EntryRow = Int16(row);
  CalendarIndex = Int16(EntryTotal - NewDrawRow + row);
}

bool StepEntry(int commandId) {
  const int row = EntryRow;
  const int first = FirstEntryRow();
  switch (commandId) {
    case 1021:
      if (row > first) SetEntryRow(row - 1);
      return true;
    case 1022:
      if (row < NewDrawRow) SetEntryRow(row + 1);
      return true;
    // From row first + 8 on, a full step of 8 still lands on or after the first row; any nearer
    // row goes to it directly.
    case 1023: SetEntryRow(row > first + 7 ? row - 8 : first); return true;
    case 1024: SetEntryRow(row < NewDrawRow - 7 ? row + 8 : NewDrawRow); return true;
    // Stops at the newest stored draw, one row short of the new-draw row, which the forward steps
    // can reach.
    case 1026: SetEntryRow(RingDrawSlots); return true;
    default: return false;  // no First Draw, Go Back or Go Forward on this screen
  }
}

std::string SpaceNumberSpace(int value) {
  return " " + NumberField(value, 2) + " ";
}

}  // namespace

std::optional<DateSelectVariant> VariantOfScreenState(ScreenId screenState) {
  switch (screenState) {
    case ss_FrequencyChartSelect:
    case ss_FrequencyChart: return DateSelectVariant::Chart;
    case ss_EntryDateSelect:
    case ss_EnterNewData: return DateSelectVariant::Entry;
    case ss_TrendGraphSelect:
    case ss_TrendGraph: return DateSelectVariant::Graph;
    default: return std::nullopt;
  }
}

void OpenDateSelection(DateSelectVariant variant) {
  switch (variant) {
    case DateSelectVariant::Chart:
      CalendarIndex = Int16(TotalDraws - 1);
      SelectableDraws = Int16(CalendarIndex + 1);
      break;
    case DateSelectVariant::Graph:
      SelectableDraws = TotalDraws;
      CalendarIndex = 0;
      break;
    case DateSelectVariant::Entry:
      EntryRow = Int16(RingDrawSlots);
      EntryTotal = TotalDraws;
      // Matches row 312 under the fixed distance: TotalDraws - 313 + 312.
      CalendarIndex = Int16(TotalDraws - 1);
      break;
  }
  UpdateSelectedDateTexts();
}

bool StepSelection(ScreenId screenState, int commandId) {
  switch (screenState) {
    case ss_FrequencyChartSelect:
    case ss_TrendGraphSelect: return StepChartOrGraph(commandId);
    case ss_EntryDateSelect: return StepEntry(commandId);
    default: return false;  // a follow-on screen is open, or no selection screen at all
  }
}

bool StepToFirstEntryRow(ScreenId screenState) {
  if (screenState != ss_EntryDateSelect) return false;
  SetEntryRow(FirstEntryRow());
  return true;
}

void FollowSavedNewDraw() {
  // The total has to be refreshed before the row is set, since SetEntryRow computes the index from
  // it. Going from 500 to 501 draws, row 312 now means index 500, the draw just stored.
  EntryTotal = TotalDraws;
  SetEntryRow(RingDrawSlots);
  UpdateSelectedDateTexts();
}

std::string SelectedDateTextOf(std::int16_t calendarIndex) {
  return DrawDateText(DateOfDraw(calendarIndex));
}

std::string SelectedDateCountTextOf(std::int16_t calendarIndex) {
  std::string text = SelectedDateTextOf(calendarIndex);
  // The 24 characters of "Wednesday April 28, 1993" get 5 spaces, so the counts line up; a longer
  // text is left whole.
  if (text.size() < 29) text.append(29 - text.size(), ' ');
  text += " (" + std::to_string(calendarIndex + 1);
  text += calendarIndex == 0 ? " Draw)" : " Draws)";
  return text;
}

void UpdateSelectedDateTexts() {
  SelectedDateText = SelectedDateTextOf(CalendarIndex);
  SelectedDateCountText = SelectedDateCountTextOf(CalendarIndex);
}

namespace {

// The picked draw's numbers in stored order: RecentDraws row EntryRow in the entry variant,
// ArchiveTable row CalendarIndex otherwise.
DrawRecord PickedNumbers(DateSelectVariant variant) {
  DrawRecord numbers{};
  if (variant == DateSelectVariant::Entry) {
    const auto& row = RecentDraws[static_cast<std::size_t>(EntryRow)];
    // Row entries count from 1, the record's slots from 0.
    for (int k = 1; k <= 5; ++k) numbers[static_cast<std::size_t>(k - 1)] = row[k];
  } else {
    numbers = ArchiveRow(CalendarIndex);
  }
  return numbers;
}

CalendarFigures CountCalendarFigures(const DrawRecord& numbers) {
  CalendarFigures f;
  f.date = DateOfDraw(CalendarIndex);
  f.dateText = DrawDateText(f.date);
  f.dateCountText = SelectedDateCountTextOf(CalendarIndex);
  f.dateLine = f.dateText;
  if (f.dateLine.size() < 40) f.dateLine.insert(0, 40 - f.dateLine.size(), ' ');

  f.monthHeading = std::string(MonthNames[static_cast<std::size_t>(f.date.Month)]) + "  " +
                   std::to_string(f.date.Year);
  while (f.monthHeading.size() < 30) f.monthHeading = " " + f.monthHeading + " ";

  f.firstWeekday = MonthStartWeekday(f.date.Month, f.date.Year);
  f.monthDays = DaysInMonth(f.date.Month, f.date.Year);
  for (int i = 1; i <= CalendarRows; ++i) {
    for (int j = 1; j <= CalendarColumns; ++j) {
      CalendarCell& cell = f.cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      // The month's first day falls in row 1 at column firstWeekday. April 1993 starts on a
      // Thursday, column 5, so row 5, column 4 gives 28 + 4 - 5 + 1 = 28. Results below 1 or
      // beyond monthDays are empty cells.
      const int n = 7 * (i - 1) + j - f.firstWeekday + 1;
      const bool isDay = n >= 1 && n <= f.monthDays;
      cell.day = isDay ? n : 0;
      cell.picked = isDay && n == f.date.Day;
      cell.frameLeft = 40 * j - 16;
      cell.frameTop = 36 * i + 53;
      cell.frameRight = 40 * j + 15;
      cell.frameBottom = 36 * i + 82;
      cell.textX = 40 * j - 12;
      cell.textY = 36 * i + 60;
      cell.text = isDay ? SpaceNumberSpace(n) : std::string(6, ' ');
      if (cell.picked) {
        f.pickedRow = i;
        f.pickedColumn = j;
      }
    }
  }

  f.numbers = numbers;
  for (int k = 1; k <= 5; ++k) {
    const auto slot = static_cast<std::size_t>(k - 1);
    f.numberTexts[slot] = SpaceNumberSpace(f.numbers[slot]);
    f.numberTextX[slot] = 55 * k + 296;
  }
  return f;
}

}  // namespace

// Kept for the draw under the cursor and its numbers, all the figures depend on: every paint and
// every click asks for them, and their 42 cells and texts cost more than the look-up.
const CalendarFigures& ComputeCalendarFigures(DateSelectVariant variant) {
  // The variant is not part of the key because it affects the figures only through the numbers.
  // Comparing the numbers too catches a changed draw at an unchanged index.
  static std::optional<std::pair<std::int16_t, DrawRecord>> keptFor;
  static CalendarFigures kept;
  const std::pair<std::int16_t, DrawRecord> asked{CalendarIndex, PickedNumbers(variant)};
  if (keptFor != asked) {
    kept = CountCalendarFigures(asked.second);
    keptFor = asked;
  }
  return kept;
}

int DrawIndexOnDay(int day) {
  const DrawDate shown = DateOfDraw(CalendarIndex);
  // Draws are at most one a day, so the month's draws lie within 31 indices of the cursor.
  for (int k = std::max(0, CalendarIndex - 31); k <= std::min(32767, CalendarIndex + 31); ++k) {
    // Year and month are compared as well, because the 31 indices either side reach into
    // neighbouring months where the same day number occurs.
    const DrawDate d = DateOfDraw(Int16(k));
    if (d.Year == shown.Year && d.Month == shown.Month && d.Day == day) return k;
  }
  return -1;
}

bool SelectDrawOnDay(ScreenId screenState, int day) {
  if (screenState != ss_FrequencyChartSelect && screenState != ss_EntryDateSelect &&
      screenState != ss_TrendGraphSelect)
    return false;
  const int target = DrawIndexOnDay(day);
  if (target < 0) return false;
  if (screenState == ss_EntryDateSelect) {
    // Inverts SetEntryRow: with EntryTotal 500, index 499 gives 499 - 187 = row 312. The clamp
    // then moves a day older than the first row, or later than the new draw, to the nearest row
    // allowed, and the call still returns true.
    const int row = target - (EntryTotal - NewDrawRow);
    SetEntryRow(std::clamp(row, FirstEntryRow(), static_cast<int>(NewDrawRow)));
  } else {
    CalendarIndex = Int16(std::clamp(target, 0, SelectableDraws - 1));
  }
  return true;
}
