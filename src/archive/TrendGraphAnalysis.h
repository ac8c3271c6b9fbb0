// Figures of the Trend Graph: span, end date and the line of one number over up to 600 draws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int TrendMaxDraws = 600;  // one pixel column per draw
constexpr int TrendStartX = 7;      // the line starts at (7,220), the zero line
constexpr int TrendStartY = 220;

// The end of one segment of the line, after one draw.
struct TrendPoint {
  int x = 0;           // 8, 9, ... one column further per draw
  int y = 0;           // trunc(value)
  double value = 0.0;  // the running value: 4.2 up for a hit, 1.0 down for a miss
};

struct TrendGraphFigures {
  std::int16_t span = 0;         // N = SelectableDraws - CalendarIndex
  std::string spanText;          // "600  Draws", "1 Draw" or N then "  Draws", at (10,5)
  std::int16_t endIndex = 0;     // archive index of the last draw shown
  std::string endDateText;       // its date with two spaces after the weekday, at (140,21)
  std::string testedNumberText;  // the tested number in two characters, at (610,5)
  // The line runs from (TrendStartX, TrendStartY) through every point in turn.
  std::vector<TrendPoint> points;
};

// The graph of `testedNumber` over the draws from `calendarIndex` on, at most 600 and none at or
// past `selectableDraws`. Kept until the next call with other arguments or after an archive
// change.
const TrendGraphFigures& ComputeTrendGraphFigures(std::int16_t calendarIndex,
                                                  std::int16_t selectableDraws, int testedNumber);
