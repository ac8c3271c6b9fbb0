// Figures of the Frequency Chart: counts up to the picked draw, scale, axis ticks, bars.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr int FrequencyBaselineY = 355;  // a count is drawn at 355 - h

// One tick of the vertical axis that is drawn (values at 335 pixels up and above are not).
struct FrequencyChartTick {
  std::int16_t value = 0;  // the count this tick stands for
  int offset = 0;          // pixels above the baseline
  int y = 0;               // 355 - offset: the tick runs (35 or 37, y)-(39, y)
  bool labelled = false;   // a multiple of the label step: long tick from x 35, with a label
  std::string label;       // value in four characters at (3, labelY), empty when not labelled
  int labelY = 0;          // 347 - offset, eight pixels above the tick
};

// The bar of one number, drawn width 3 from (X, 355) to (X, Top).
struct FrequencyChartBar {
  int x = 0;           // 22n + 39, over the number's label
  int height = 0;      // trunc((count - min) * scale)
  int top = 0;         // 355 - height, or 356 for a bar of height 0 (a stub below the baseline)
  bool guide = false;  // count differs from min: dotted guide (41, top)-(x, top)
};

struct FrequencyChartFigures {
  // drawCounts[n] for n 1..26 ([0] unused): how often n was drawn in draws 0..CalendarIndex.
  std::array<std::int16_t, 27> drawCounts{};
  std::int16_t max = 0;
  std::int16_t min = 0;
  double scale = 0.0;                     // pixels per count, at least 0.1
  std::int16_t labelStep = 0;             // labels on multiples of this, more than 16 pixels apart
  std::vector<FrequencyChartTick> ticks;  // bottom to top
  std::string baselineLabel;              // min in four characters at (3,355)
  // bars[n] for n 1..26 ([0] unused). Draw them from 26 down to 1: the bars of lower numbers
  // go over the guides of higher ones.
  std::array<FrequencyChartBar, 27> bars{};
};

// The chart of every draw from archive index 0 up to and including `calendarIndex`.
// When all 26 counts are equal the spread is taken as 1, so the chart shows the common count
// on the baseline, one tick above it, and 26 stubs. Kept until the next call with another
// index or after an archive change.
const FrequencyChartFigures& ComputeFrequencyChartFigures(std::int16_t calendarIndex);
