// Which draw falls on a calendar day: the inverse of DateOfDraw, and why a day has none.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

struct CalendarDay {
  int Year = 0;
  int Month = 0;  // 1..12
  int Day = 0;    // 1..31
  auto operator<=>(const CalendarDay&) const = default;
};

// "1997-07-26" as a day that exists in the Gregorian calendar; nullopt for any other text.
std::optional<CalendarDay> ParseIsoDay(std::string_view text);
// "1997-07-26".
std::string IsoDayText(const CalendarDay& day);
// 0 = Sunday .. 6 = Saturday, as DrawDate::Weekday.
int WeekdayOf(const CalendarDay& day);

// The archive index 0..lastIndex of the draw held on `day`, or nullopt with *why saying why there
// is none: before the first draw, after draw lastIndex + 1, or not a draw day ("1997-07-26 is a
// Saturday: draws fall Monday to Friday").
std::optional<int> DrawIndexOn(const CalendarDay& day, int lastIndex, std::string* why);
