// The draw history as CSV text: writing it, and reading it back with every check of a history.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "history/DrawCalendar.h"
#include "history/DrawHistory.h"

// The header line WriteHistoryCsv writes, and the one ParseHistoryCsv also accepts without the
// date.
inline constexpr std::string_view HistoryCsvHeader = "draw,date,n1,n2,n3,n4,n5";
inline constexpr std::string_view HistoryCsvHeaderWithoutDate = "draw,n1,n2,n3,n4,n5";

// A history fills the ring at least once, and TotalDraws is a signed 16-bit count.
constexpr int MinHistoryDraws = RingDrawSlots;  // 312
constexpr int MaxHistoryDraws = MaxTotalDraws;  // 32767

// "1993-04-28".
std::string IsoDateText(const DrawDate& date);

// The header, then one line per draw (oldest first): draw number, the date of the draw (IsoDateText
// of DateOfDraw) and the five numbers in stored order, each line ending in LF.
std::string WriteHistoryCsv(const std::vector<DrawRecord>& draws);

// Where and why a text is not a history.
struct HistoryCsvFault {
  int line = 0;       // 1-based line of the text
  std::string fault;  // what is wrong there, for "line N: fault"
};

struct HistoryCsvParse {
  std::vector<DrawRecord> draws;  // oldest first; empty when refused
  HistoryCsvFault fault;          // line 0 when the text was accepted
  bool ok() const { return fault.line == 0; }
};

// Reads a history written by WriteHistoryCsv or edited from it. Accepted: an optional UTF-8 byte
// order mark; LF or CRLF line ends; the header with or without the date column (letters in any
// case); fields in double quotes; spaces around fields; blank lines. Each draw line holds the
// draw number (draws 1..N in order, no gap or repeat), the date when the header has the column
// (either empty or DateOfDraw of that draw as yyyy-mm-dd) and five distinct numbers 1..26.
// There must be 312 to 32767 draws. The first fault found ends the reading.
HistoryCsvParse ParseHistoryCsv(std::string_view text);
