// The draw on a calendar day: every draw's own date finds it, and other days say why not.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "history/DrawCalendar.h"
#include "history/DrawDays.h"

namespace {

constexpr int LastIndex = 32766;

// The day after, by ParseIsoDay's own rule of which days exist.
CalendarDay NextDay(CalendarDay day) {
  ++day.Day;
  if (ParseIsoDay(IsoDayText(day))) return day;
  day.Day = 1;
  if (++day.Month > 12) {
    day.Month = 1;
    ++day.Year;
  }
  return day;
}

// Each draw's date from the calendar reads back as that draw, on the calendar's own weekday; the
// days strictly between two draws have none.
TEST(DrawDays, EveryDrawDateFindsItsDrawAndTheDaysBetweenNone) {
  CalendarDay previous{};
  for (int index = 0; index <= LastIndex; ++index) {
    const DrawDate d = DateOfDraw(static_cast<std::int16_t>(index));
    const CalendarDay day{d.Year, d.Month, d.Day};
    ASSERT_EQ(WeekdayOf(day), d.Weekday) << IsoDayText(day);
    std::string why;
    ASSERT_EQ(DrawIndexOn(day, LastIndex, &why), index) << IsoDayText(day) << ": " << why;
    ASSERT_EQ(ParseIsoDay(IsoDayText(day)), day);
    // Every day after the draw before and before this one is no draw day.
    for (CalendarDay gap = NextDay(previous); index > 0 && gap < day; gap = NextDay(gap)) {
      EXPECT_FALSE(DrawIndexOn(gap, LastIndex, &why).has_value()) << IsoDayText(gap);
      EXPECT_TRUE(why.starts_with(IsoDayText(gap) + " is a ")) << why;
    }
    previous = day;
  }
}

TEST(DrawDays, DaysWithoutADrawSayWhy) {
  const std::pair<const char*, std::string> cases[] = {
      {"1993-04-27", "1993-04-27 is before the first draw, 1993-04-28"},
      {"1993-04-29",
       "1993-04-29 is a Thursday: draws fall on Monday, Wednesday and Friday until "
       "1994-01-24"},
      {"1994-01-23",
       "1994-01-23 is a Sunday: draws fall on Monday, Wednesday and Friday until "
       "1994-01-24"},
      {"1994-01-25", ""},  // a Tuesday after the change: a draw day
      {"1997-07-26", "1997-07-26 is a Saturday: draws fall Monday to Friday"},
      {"2100-02-27", "2100-02-27 is a Saturday: draws fall Monday to Friday"},
      {"2119-03-21", "2119-03-21 is after draw 32767, the last a history holds, 2119-03-20"},
  };
  for (const auto& [text, reason] : cases) {
    SCOPED_TRACE(text);
    const auto day = ParseIsoDay(text);
    ASSERT_TRUE(day.has_value());
    std::string why;
    EXPECT_EQ(DrawIndexOn(*day, LastIndex, &why).has_value(), reason.empty());
    EXPECT_EQ(why, reason);
  }
}

TEST(DrawDays, OnlyDaysThatExistParse) {
  for (const char* bad :
       {"1993-02-29", "2100-02-29", "1993-13-01", "1993-00-10", "1993-04-31", "1993-04-00",
        "1993-4-28", "93-04-28", "1993/04/28", "1993-04-28 ", "", "yyyy-mm-dd"})
    EXPECT_FALSE(ParseIsoDay(bad).has_value()) << bad;
  EXPECT_EQ(ParseIsoDay("2000-02-29"), (CalendarDay{2000, 2, 29}));
  EXPECT_EQ(ParseIsoDay("1996-02-29"), (CalendarDay{1996, 2, 29}));
}

}  // namespace
