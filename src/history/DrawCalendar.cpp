// The draw calendar: dates of draws from their archive index, date texts, and month facts.
#include "history/DrawCalendar.h"

#include <cmath>

namespace {

constexpr int PhaseTwoStart = 116;  // first five-a-week draw, Monday January 24, 1994

bool IsGregorianLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days from the first of (month, year) to the first of the same month `years` later. It is
// 365.25 days a year (2922 for eight, 1461 for four) until a span takes in February 2100, which
// has no 29th; counting true leap days keeps every draw's date right up to the last index.
int SpanDays(int month, int year, int years) {
  const int firstFebruaryYear = month <= 2 ? year : year + 1;
  int days = 365 * years;
  for (int y = firstFebruaryYear; y < firstFebruaryYear + years; ++y) {
    if (IsGregorianLeapYear(y)) ++days;
  }
  return days;
}

// February in the month walk; for the years the draws reach (to 2119) this differs from
// "divisible by 4" only in 2100.
int WalkMonthLength(int month, int year) {
  if (month == 2 && IsGregorianLeapYear(year)) return 29;
  return MonthLengths[static_cast<std::size_t>(month)];
}

}  // namespace

DrawDate DateOfDraw(std::int16_t index) {
  int d = 0;
  int weekday = 0;
  int month = 0;
  int year = 0;
  if (index < PhaseTwoStart) {
    // Wednesday, Friday and Monday of each week from Wednesday April 28, 1993.
    static constexpr int kOffset[3] = {0, 2, 5};
    static constexpr int kWeekday[3] = {3, 5, 1};
    const int w = index / 3;
    const int s = index % 3;
    d = 7 * (w + 1) + 21 + kOffset[s];
    weekday = kWeekday[s];
    month = 4;
    year = 1993;
  } else {
    // Monday to Friday from Monday January 24, 1994.
    const int j = index - PhaseTwoStart;
    const int w = j / 5;
    const int s = j % 5;
    d = 7 * (w + 1) + 17 + s;
    weekday = 1 + s;
    month = 1;
    year = 1994;
  }
  // A count that lands exactly on the end of a block stays in that block.
  while (d > SpanDays(month, year, 8)) {
    d -= SpanDays(month, year, 8);
    year += 8;
  }
  while (d > SpanDays(month, year, 4)) {
    d -= SpanDays(month, year, 4);
    year += 4;
  }
  while (d > WalkMonthLength(month, year)) {
    d -= WalkMonthLength(month, year);
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  return DrawDate{weekday, d, month, year};
}

std::string DrawDateText(const DrawDate& date) {
  std::string text(DayNames[static_cast<std::size_t>(date.Weekday)]);
  text += ' ';
  text += MonthNames[static_cast<std::size_t>(date.Month)];
  text += ' ';
  text += date.Day < 10 ? ' ' : static_cast<char>('0' + date.Day / 10);
  text += static_cast<char>('0' + date.Day % 10);
  text += ", ";
  for (int divisor = 1000; divisor >= 1; divisor /= 10) {
    text += static_cast<char>('0' + date.Year / divisor % 10);
  }
  return text;
}

int DaysInMonth(int month, int year) {
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year == 2000;
  if (month == 2 && leap) return 29;
  return MonthLengths[static_cast<std::size_t>(month)];
}

int MonthStartWeekday(int month, int year) {
  int y = year;
  int m = month;
  if (m < 3) {  // January and February count as months 13 and 14 of the year before
    y = year - 1;
    m = month + 12;
  }
  const int e = y > 2000 ? 1 : 0;
  const int p = static_cast<int>(std::trunc(2.59 * (m - 2)));
  const int k = static_cast<int>(std::trunc(0.01 * (y - 2000)));
  const int q = static_cast<int>(std::trunc(1.25 * y));
  const int w = q - e * k + p;
  return w % 7 + 1;
}
