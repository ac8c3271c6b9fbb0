// Figures of the Frequency Analyzer: counts per number in a test window, count axis, bars.
#pragma once

#include <array>
#include <string>
#include <vector>

// One mark of the count axis, k units of count above the base line.
struct FrequencyTick {
  int height;     // k * scale, pixels above the base line y = 355
  int value;      // the count lo + k this mark stands for
  bool labelled;  // value is a multiple of step: long tick and a label
  int lineY;      // 355 - height: the tick, long (35..39) when labelled, short (37..39) otherwise
  int textY;      // 347 - height: where the label's top sits, at x = 8
  std::string label;  // the value in 3 characters when labelled, else empty
};

// One number's bar: a line from (x, 355) to (x, top); a dotted line from (41, top) to (x, top)
// when dotted.
struct FrequencyBar {
  int x;        // 22v + 39
  int height;   // (count - lo) * scale
  int top;      // 355 - height, or 356 for a one-pixel stub when height is 0
  bool dotted;  // count differs from lo
};

struct FrequencyFigures {
  int drawsToTest;
  std::string title;          // "Past  312  Draws" ... drawn at (435,5), all its characters; empty
                              // for an option outside 1..5
  std::array<int, 27> count;  // count[1..26]; count[0] unused (0)
  int hi;                     // largest count, at least 1
  int lo;                     // smallest count
  int scale;                  // pixels per unit of count, at least 1
  int step;                   // labelled every step units of count
  std::vector<FrequencyTick> ticks;   // k = 1, 2, ... while k * scale < 335
  std::string baseLabel;              // lo in 3 characters, at (8,350)
  std::array<FrequencyBar, 27> bars;  // bars[1..26]; bars[0] unused
};

// Pixels per unit of count for counts lo..hi. Equal extremes (all 26 counts the same) are
// taken as a span of one unit, so the axis runs lo..lo + 1 and every bar is a stub on the base.
int FrequencyScale(int hi, int lo);
// Units of count between labelled ticks at that scale.
int FrequencyStep(int scale);

// Everything one paint of the Frequency Analyzer shows, over RecentDraws rows
// WindowStart[drawsToTest]..312 (drawsToTest 1..5; any other option counts no rows).
FrequencyFigures ComputeFrequencyFigures(int drawsToTest);
