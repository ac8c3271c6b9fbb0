// The draw held on a calendar day, found by a binary search over the draw calendar.
#include "history/DrawDays.h"

#include <cstdint>
#include <cstdio>

#include "history/DrawCalendar.h"

namespace {

// Translates between ISO text, calendar days and archive indexes. Every index becomes a day
// through DateOfDraw, and the search inverts that by comparing days, which order by year, then
// month, then day. Nothing is stored between calls.
constexpr int FiveADayWeekFrom = 116;  // the first Monday-to-Friday draw, 1994-01-24

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

CalendarDay DayOfDraw(int index) {
  // The cast limits valid indexes to 0..32767.
  const DrawDate d = DateOfDraw(static_cast<std::int16_t>(index));
  return {d.Year, d.Month, d.Day};
}

std::string DrawDayText(int index) {
  return IsoDayText(DayOfDraw(index));
}

}  // namespace

std::optional<CalendarDay> ParseIsoDay(std::string_view text) {
  // The fixed length and dash positions make the digit offsets below valid, so months and days
  // need their leading zeros.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p) {
    for (std::size_t k = 0; k < lengths[p]; ++k) {
      const char c = text[starts[p] + k];
      if (c < '0' || c > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (c - '0');
    }
  }
  const CalendarDay day{parts[0], parts[1], parts[2]};
  if (day.Month < 1 || day.Month > 12 || day.Day < 1) return std::nullopt;
  // 1996-02-29 passes, while 1900-02-29 fails because 1900 is not a leap year.
  const int length =
      day.Month == 2 && IsLeapYear(day.Year) ? 29 : MonthLengths[std::size_t(day.Month)];
  if (day.Day > length) return std::nullopt;
  return day;
}

std::string IsoDayText(const CalendarDay& day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.Year, day.Month, day.Day);
  return text;
}

// January and February count with the year before, so a leap day affects only the dates after it.
// For 1993-04-28 the sum is 1993 + 498 - 19 + 4 + 5 + 28 = 2509, which leaves 3, Wednesday. Month
// must be 1..12, as it indexes Shift.
int WeekdayOf(const CalendarDay& day) {
  static constexpr int Shift[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  const int y = day.Month < 3 ? day.Year - 1 : day.Year;
  return (y + y / 4 - y / 100 + y / 400 + Shift[day.Month - 1] + day.Day) % 7;
}

// Needs lastIndex in 0..32767; *why is written only when nullopt is returned.
std::optional<int> DrawIndexOn(const CalendarDay& day, int lastIndex, std::string* why) {
  int low = 0, high = lastIndex;
  if (day < DayOfDraw(low)) {
    *why = IsoDayText(day) + " is before the first draw, " + DrawDayText(low);
    return std::nullopt;
  }
  if (day > DayOfDraw(high)) {
    *why = IsoDayText(day) + " is after draw " + std::to_string(lastIndex + 1) +
           ", the last a history holds, " + DrawDayText(high);
    return std::nullopt;
  }
  // The draw dates rise with the index.
  while (low < high) {
    // Rounding down keeps mid below high, so each step shrinks the range. The first draw on or
    // after the day stays within low..high.
    const int mid = (low + high) / 2;
    if (DayOfDraw(mid) < day)
      low = mid + 1;
    else
      high = mid;
  }
  if (DayOfDraw(low) == day) return low;
  // No draw supplies a weekday here, so it is worked out from the date itself.
  const std::string weekday(DayNames[std::size_t(WeekdayOf(day))]);
  *why = IsoDayText(day) + " is a " + weekday + ": draws fall " +
         (day < DayOfDraw(FiveADayWeekFrom)
              ? "on Monday, Wednesday and Friday until " + DrawDayText(FiveADayWeekFrom)
              : std::string("Monday to Friday"));
  return std::nullopt;
}
