// The tools' --clock value: seconds since midnight read as text to the millisecond.
#include <gtest/gtest.h>

#include "app/ClockReading.h"

namespace {

// Two tables of strings go through ParseClockReading: accepted readings must come back as whole
// milliseconds, cut off and not rounded, so 12.3459 gives 12345, and refused ones as an empty
// optional.
TEST(ClockReading, ReadsSecondsToTheMillisecondAndDropsFurtherDecimals) {
  struct Case {
    const char* text;
    std::int64_t ms;
  };
  const Case cases[] = {
      {"0", 0},
      {"45296", 45'296'000},
      {"0.001", 1},
      {"7.5", 7'500},
      {"12.3456", 12'345},
      {"12.3459", 12'345},
      {"86399.999", 86'399'999},
      {"86399.9999", 86'399'999},
      {"007", 7'000},
      {"0.0000001", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseClockReading(c.text), c.ms) << c.text;
}

TEST(ClockReading, RefusesAnythingButDigitsWithOnePointAndReadingsOfADayOrMore) {
  // 86400 is the first whole second past the day; the long run of nines exceeds 64 bits and must
  // be refused, not wrapped into range.
  for (const char* text : {"", "86400", "86400.0", "99999999999999999999999", "-1", "+1", " 1",
                           "1 ", "1.", ".5", "1.5s", "1e3", "1.2.3", "0x10", "1,5"})
    EXPECT_EQ(ParseClockReading(text), std::nullopt) << '"' << text << '"';
}

}  // namespace
