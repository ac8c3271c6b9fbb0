// The pick of the date selection screens: opening values, step commands, texts, calendar figures.
#include "archive/DateSelection.h"

#include <algorithm>
#include <cstddef>

#include "app/ScreenState.h"
#include "canvas/TextFormat.h"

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
    case 1023:
      CalendarIndex = Int16(c >= 8 ? c - 8 : 0);
      return true;
    case 1024:
      CalendarIndex = Int16(c < s - 8 ? c + 8 : s - 1);
      return true;
    case 1025:
      CalendarIndex = 0;
      return true;
    case 1026:
      CalendarIndex = Int16(s - 1);
      return true;
    default:
      break;
  }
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
  return std::max(1, NewDrawRow - EntryTotal);
}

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
    case 1023:
      SetEntryRow(row > first + 7 ? row - 8 : first);
      return true;
    case 1024:
      SetEntryRow(row < NewDrawRow - 7 ? row + 8 : NewDrawRow);
      return true;
    case 1026:
      SetEntryRow(RingDrawSlots);
      return true;
    default:
      return false;  // no First Draw, Go Back or Go Forward on this screen
  }
}

std::string SpaceNumberSpace(int value) {
  return " " + NumberField(value, 2) + " ";
}

}  // namespace

std::optional<DateSelectVariant> VariantOfScreenState(int screenState) {
  switch (screenState) {
    case ss_FrequencyChartSelect:
    case ss_FrequencyChart:
      return DateSelectVariant::Chart;
    case ss_EntryDateSelect:
    case ss_EnterNewData:
      return DateSelectVariant::Entry;
    case ss_TrendGraphSelect:
    case ss_TrendGraph:
      return DateSelectVariant::Graph;
    default:
      return std::nullopt;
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
      CalendarIndex = Int16(TotalDraws - 1);
      break;
  }
  UpdateSelectedDateTexts();
}

bool StepSelection(int screenState, int commandId) {
  switch (screenState) {
    case ss_FrequencyChartSelect:
    case ss_TrendGraphSelect:
      return StepChartOrGraph(commandId);
    case ss_EntryDateSelect:
      return StepEntry(commandId);
    default:
      return false;  // a follow-on screen is open, or no selection screen at all
  }
}

void FollowSavedNewDraw() {
  EntryTotal = TotalDraws;
  SetEntryRow(RingDrawSlots);
  UpdateSelectedDateTexts();
}

std::string SelectedDateTextOf(std::int16_t calendarIndex) {
  return DrawDateText(DateOfDraw(calendarIndex));
}

std::string SelectedDateCountTextOf(std::int16_t calendarIndex) {
  std::string text = SelectedDateTextOf(calendarIndex);
  if (text.size() < 29) text.append(29 - text.size(), ' ');
  text += " (" + std::to_string(calendarIndex + 1);
  text += calendarIndex == 0 ? " Draw)" : " Draws)";
  return text;
}

void UpdateSelectedDateTexts() {
  SelectedDateText = SelectedDateTextOf(CalendarIndex);
  SelectedDateCountText = SelectedDateCountTextOf(CalendarIndex);
}

CalendarFigures CalendarFiguresOf(DateSelectVariant variant) {
  CalendarFigures f;
  f.Date = DateOfDraw(CalendarIndex);
  f.DateText = DrawDateText(f.Date);
  f.DateCountText = SelectedDateCountTextOf(CalendarIndex);
  f.DateLine = f.DateText;
  if (f.DateLine.size() < 40) f.DateLine.insert(0, 40 - f.DateLine.size(), ' ');

  f.MonthHeading = std::string(MonthNames[static_cast<std::size_t>(f.Date.Month)]) + "  " +
                   std::to_string(f.Date.Year);
  while (f.MonthHeading.size() < 30) f.MonthHeading = " " + f.MonthHeading + " ";

  f.FirstWeekday = MonthStartWeekday(f.Date.Month, f.Date.Year);
  f.MonthDays = DaysInMonth(f.Date.Month, f.Date.Year);
  for (int i = 1; i <= CalendarRows; ++i) {
    for (int j = 1; j <= CalendarColumns; ++j) {
      CalendarCell& cell = f.Cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      const int n = 7 * (i - 1) + j - f.FirstWeekday + 1;
      const bool isDay = n >= 1 && n <= f.MonthDays;
      cell.Day = isDay ? n : 0;
      cell.Picked = isDay && n == f.Date.Day;
      cell.FrameLeft = 40 * j - 16;
      cell.FrameTop = 36 * i + 53;
      cell.FrameRight = 40 * j + 15;
      cell.FrameBottom = 36 * i + 82;
      cell.TextX = 40 * j - 12;
      cell.TextY = 36 * i + 60;
      cell.Text = isDay ? SpaceNumberSpace(n) : std::string(6, ' ');
      if (cell.Picked) {
        f.PickedRow = i;
        f.PickedColumn = j;
      }
    }
  }

  if (variant == DateSelectVariant::Entry) {
    const auto& row = RecentDraws[static_cast<std::size_t>(EntryRow)];
    for (int k = 1; k <= 5; ++k) f.Numbers[static_cast<std::size_t>(k - 1)] = row[k];
  } else {
    f.Numbers = ArchiveRow(CalendarIndex);
  }
  for (int k = 1; k <= 5; ++k) {
    const auto slot = static_cast<std::size_t>(k - 1);
    f.NumberTexts[slot] = SpaceNumberSpace(f.Numbers[slot]);
    f.NumberTextX[slot] = 55 * k + 296;
  }
  return f;
}

int DrawIndexOnDay(int day) {
  const DrawDate shown = DateOfDraw(CalendarIndex);
  // Draws are at most one a day, so the month's draws lie within 31 indices of the cursor.
  for (int k = std::max(0, CalendarIndex - 31); k <= std::min(32767, CalendarIndex + 31); ++k) {
    const DrawDate d = DateOfDraw(Int16(k));
    if (d.Year == shown.Year && d.Month == shown.Month && d.Day == day) return k;
  }
  return -1;
}

bool SelectDrawOnDay(int screenState, int day) {
  if (screenState != 5 && screenState != 7 && screenState != 8) return false;
  const int target = DrawIndexOnDay(day);
  if (target < 0) return false;
  if (screenState == 7) {
    const int row = target - (EntryTotal - NewDrawRow);
    SetEntryRow(std::clamp(row, FirstEntryRow(), static_cast<int>(NewDrawRow)));
  } else {
    CalendarIndex = Int16(std::clamp(target, 0, SelectableDraws - 1));
  }
  return true;
}
