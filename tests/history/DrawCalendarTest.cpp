// Tests of the draw calendar: draw dates against the Gregorian calendar, texts, month facts.
#include <gtest/gtest.h>

#include <chrono>

#include "history/DrawCalendar.h"

namespace {

namespace chr = std::chrono;

chr::sys_days ToSysDays(const DrawDate& d) {
  return chr::sys_days{chr::year{d.Year} / chr::month{static_cast<unsigned>(d.Month)} /
                       chr::day{static_cast<unsigned>(d.Day)}};
}

bool IsDrawDay(int index, chr::weekday w) {
  if (index < 116) return w == chr::Monday || w == chr::Wednesday || w == chr::Friday;
  return w != chr::Saturday && w != chr::Sunday;
}

// Every index against a calendar walked day by day: from Wednesday April 28, 1993, each draw
// is on the next day of its schedule (Monday, Wednesday, Friday up to index 115, then Monday to
// Friday), so no day is skipped or doubled, and the weekday is the real one.
TEST(DrawCalendar, EveryIndexFallsOnItsScheduledDay) {
  chr::sys_days expected = chr::sys_days{chr::year{1993} / chr::April / 28};
  for (int index = 0; index <= 32767; ++index) {
    if (index > 0) {
      do {
        expected += chr::days{1};
      } while (!IsDrawDay(index, chr::weekday{expected}));
    }
    const DrawDate d = DateOfDraw(static_cast<std::int16_t>(index));
    const chr::year_month_day ymd{chr::year{d.Year}, chr::month{static_cast<unsigned>(d.Month)},
                                  chr::day{static_cast<unsigned>(d.Day)}};
    ASSERT_TRUE(ymd.ok()) << "index " << index << ": " << d.Year << "-" << d.Month << "-" << d.Day;
    ASSERT_EQ(ToSysDays(d), expected) << "index " << index << ": " << DrawDateText(d);
    ASSERT_EQ(static_cast<unsigned>(d.Weekday), chr::weekday{expected}.c_encoding())
        << "index " << index;
  }
}

TEST(DrawCalendar, DatesStrictlyIncreaseAndSkipWeekendsInTheSecondPhase) {
  chr::sys_days previous = ToSysDays(DateOfDraw(0));
  for (int index = 1; index <= 32767; ++index) {
    const DrawDate d = DateOfDraw(static_cast<std::int16_t>(index));
    const chr::sys_days day = ToSysDays(d);
    ASSERT_GT(day, previous) << "index " << index;
    if (index >= 116) {
      ASSERT_TRUE(d.Weekday >= 1 && d.Weekday <= 5) << "index " << index << ": " << DrawDateText(d);
    }
    previous = day;
  }
}

// The schedule's own arithmetic, as it has always been done: flat 2922- and 1461-day blocks and
// a February of 29 days in every fourth year. It goes wrong after February 28, 2100.
DrawDate FourYearRuleDate(int index) {
  int d, weekday, month, year;
  if (index < 116) {
    const int w = index / 3, s = index % 3;
    d = 7 * (w + 1) + 21 + (s == 0 ? 0 : s == 1 ? 2 : 5);
    weekday = s == 0 ? 3 : s == 1 ? 5 : 1;
    month = 4;
    year = 1993;
  } else {
    const int j = index - 116, w = j / 5, s = j % 5;
    d = 7 * (w + 1) + 17 + s;
    weekday = 1 + s;
    month = 1;
    year = 1994;
  }
  while (d > 2922) d -= 2922, year += 8;
  while (d > 1461) d -= 1461, year += 4;
  for (;;) {
    const int length = month == 2 ? (year % 4 == 0 ? 29 : 28) : MonthLengths[month];
    if (d <= length) break;
    d -= length;
    if (++month > 12) month = 1, ++year;
  }
  return {weekday, d, month, year};
}

TEST(DrawCalendar, AgreesWithTheFourYearRuleUntilMarch2100) {
  const chr::sys_days march2100 = chr::sys_days{chr::year{2100} / chr::March / 1};
  int index = 0;
  for (; ToSysDays(DateOfDraw(static_cast<std::int16_t>(index))) < march2100; ++index) {
    const DrawDate ours = DateOfDraw(static_cast<std::int16_t>(index));
    const DrawDate old = FourYearRuleDate(index);
    ASSERT_EQ(DrawDateText(ours), DrawDateText(old)) << "index " << index;
  }
  // The first draw on or after March 1, 2100 is where the old rule invents February 29.
  EXPECT_EQ(DrawDateText(FourYearRuleDate(index)), "Monday February 29, 2100");
  EXPECT_EQ(DrawDateText(DateOfDraw(static_cast<std::int16_t>(index))), "Monday March  1, 2100");
}

struct DateCase {
  int index;
  const char* text;
  int weekday, day, month, year;
};

TEST(DrawCalendar, KnownDates) {
  const DateCase cases[] = {
      {0, "Wednesday April 28, 1993", 3, 28, 4, 1993},
      {1, "Friday April 30, 1993", 5, 30, 4, 1993},
      {2, "Monday May  3, 1993", 1, 3, 5, 1993},
      {113, "Monday January 17, 1994", 1, 17, 1, 1994},
      {114, "Wednesday January 19, 1994", 3, 19, 1, 1994},
      {115, "Friday January 21, 1994", 5, 21, 1, 1994},  // last three-a-week draw
      {116, "Monday January 24, 1994", 1, 24, 1, 1994},  // first five-a-week draw
      {117, "Tuesday January 25, 1994", 2, 25, 1, 1994},
      {121, "Monday January 31, 1994", 1, 31, 1, 1994},
      {599, "Thursday November 30, 1995", 4, 30, 11, 1995},
      {1027, "Tuesday July 22, 1997", 2, 22, 7, 1997},
      {1028, "Wednesday July 23, 1997", 3, 23, 7, 1997},       // newest built-in draw
      {1029, "Thursday July 24, 1997", 4, 24, 7, 1997},        // the next draw
      {1143, "Wednesday December 31, 1997", 3, 31, 12, 1997},  // count 1461: stays in its block
      {1144, "Thursday January  1, 1998", 4, 1, 1, 1998},
      {27795, "Friday February 26, 2100", 5, 26, 2, 2100},
      {27796, "Monday March  1, 2100", 1, 1, 3, 2100},  // 2100 has no February 29
      {29319, "Thursday December 31, 2105", 4, 31, 12, 2105},
      {29320, "Friday January  1, 2106", 5, 1, 1, 2106},  // past the short eight-year block
      {32767, "Tuesday March 21, 2119", 2, 21, 3, 2119},  // the last index TotalDraws can reach
  };
  for (const auto& c : cases) {
    const DrawDate d = DateOfDraw(static_cast<std::int16_t>(c.index));
    EXPECT_EQ(d.Weekday, c.weekday) << c.index;
    EXPECT_EQ(d.Day, c.day) << c.index;
    EXPECT_EQ(d.Month, c.month) << c.index;
    EXPECT_EQ(d.Year, c.year) << c.index;
    EXPECT_EQ(DrawDateText(d), c.text) << c.index;
  }
}

TEST(DrawCalendar, DateTextPadsTheDayAndKeepsTheLongestNames) {
  const std::string longest = DrawDateText({3, 30, 9, 1997});
  EXPECT_EQ(longest, "Wednesday September 30, 1997");
  EXPECT_EQ(longest.size(), 28u);
  EXPECT_EQ(DrawDateText({6, 9, 12, 2000}), "Saturday December  9, 2000");
  EXPECT_EQ(DrawDateText({2, 10, 2, 2004}), "Tuesday February 10, 2004");
}

TEST(DrawCalendar, NameTables) {
  EXPECT_EQ(DayNames[0], "Sunday");
  EXPECT_EQ(DayNames[6], "Saturday");
  EXPECT_EQ(MonthNames[1], "January");
  EXPECT_EQ(MonthNames[12], "December");
  for (const auto& name : DayNames) EXPECT_LE(name.size(), 9u);
  for (int m = 1; m <= 12; ++m) EXPECT_LE(MonthNames[m].size(), 9u);
}

TEST(MonthGrid, StartWeekdayAndLengthMatchTheGregorianCalendarFrom1901To2399) {
  for (int year = 1901; year <= 2399; ++year) {
    for (unsigned month = 1; month <= 12; ++month) {
      const auto first = chr::year{year} / chr::month{month} / 1;
      const auto last =
          chr::year_month_day_last{chr::year{year}, chr::month_day_last{chr::month{month}}};
      ASSERT_EQ(MonthStartWeekday(static_cast<int>(month), year),
                static_cast<int>(chr::weekday{chr::sys_days{first}}.c_encoding()) + 1)
          << year << "-" << month;
      ASSERT_EQ(DaysInMonth(static_cast<int>(month), year),
                static_cast<int>(static_cast<unsigned>(last.day())))
          << year << "-" << month;
    }
  }
}

TEST(MonthGrid, KnownMonths) {
  struct StartCase {
    int month, year, weekday;
  };
  for (const auto& c : {StartCase{4, 1993, 5}, StartCase{5, 1993, 7}, StartCase{1, 1994, 7}}) {
    EXPECT_EQ(MonthStartWeekday(c.month, c.year), c.weekday) << c.month << "/" << c.year;
  }
  struct LengthCase {
    int month, year, days;
  };
  const LengthCase lengths[] = {
      {2, 1996, 29},
      {2, 2000, 29},
      {2, 1997, 28},
      {2, 2100, 28},
      {1, 1997, 31},
      {4, 1997, 30},
      // The grid's rule knows 2000 as the one leap century; 2400 is outside the years it serves.
      {2, 2400, 28},
  };
  for (const auto& c : lengths)
    EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
}

}  // namespace
