// The draw calendar: draw dates, date texts, and the month facts of the calendar grid.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct DrawDate {
  int Weekday;  // 0 = Sunday .. 6 = Saturday, an index into DayNames
  int Day;      // 1..31
  int Month;    // 1..12, an index into MonthNames and MonthLengths
  int Year;
};

inline constexpr std::array<std::string_view, 7> DayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
// Index 0 unused.
inline constexpr std::array<std::string_view, 13> MonthNames = {
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};
// February's 28 is replaced by 29 in a leap year by whoever reads it. Index 0 unused.
inline constexpr std::array<int, 13> MonthLengths = {0,  31, 28, 31, 30, 31, 30,
                                                     31, 31, 30, 31, 30, 31};

// Date of the draw at archive index 0..32767 (also past the end of the archive).
DrawDate DateOfDraw(std::int16_t index);
// "Wednesday April 28, 1993"; a one-digit day is padded to two characters ("May  3").
std::string DrawDateText(const DrawDate& date);
// Days of the month for the calendar grid: leap when divisible by 4 and not by 100, and 2000.
int DaysInMonth(int month, int year);
// Weekday of the first of the month, 1 = Sunday .. 7 = Saturday; right for 1901..2399.
int MonthStartWeekday(int month, int year);
