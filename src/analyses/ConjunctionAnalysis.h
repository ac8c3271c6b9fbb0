// Figures of the Conjunction Analyzer: counts of numbers drawn with the tested one, the click pick.
#pragma once

#include <array>
#include <string>
#include <vector>

// ConjunctionPickX when no click is pending.
constexpr int ConjunctionNoPick = 1000;

// What the click handler keeps for a left click at (x, y): x inside the chart area
// (50..620 by 31..392), ConjunctionNoPick anywhere else.
int ConjunctionClickPickX(int x, int y);
// The tested number after the paint's pick: a pending pickX of 50..619 names the number whose
// column it falls in (50..71 is 1, 72..93 is 2, ... 600..619 is 26); ConjunctionNoPick and any
// other value, including 620 at the chart's right edge, leave testedNumber as it is.
int ConjunctionPickedNumber(int pickX, int testedNumber);

// A labelled value of the value axis: right(value, 3) at (8, textY), tick (36..40, lineY).
struct ConjunctionTick {
  int value;   // Lowest + k
  int height;  // k * Scale
  int textY;   // 347 - height
  int lineY;   // 355 - height
  std::string label;
};

// One number's bar: a line from (x, 355) to (x, top); a dotted line from (44, top) to (x, top)
// when dotted.
struct ConjunctionBar {
  bool shown;  // false for the tested number, which has no bar
  int x;       // 22n + 39
  int height;  // (count - Lowest) * Scale
  int top;     // 355 - height, or 356 for a one-pixel stub when height is 0
  bool dotted;
};

struct ConjunctionFigures {
  int drawsToTest;
  int testedNumber;           // after the pick; the paint stores it back into TestedNumber
  std::string title;          // window label at (215,5), all its characters; empty outside 1..5
  std::array<int, 27> count;  // count[1..26] with the tested number's cleared to 0
  int drawn;                  // window draws that hold the tested number
  int highest, lowest;        // over the other 25 numbers; highest at least 1
  int scale;                  // pixels per unit of count, at least 1
  int labelEvery;
  std::string numberText;               // right(testedNumber, 2) at (480,5)
  std::string drawnText;                // right(drawn, 3) at (558,5)
  std::string timesText;                // "Time" when drawn is 1, else "Times"
  int timesX;                           // 590 for "Time", 588 for "Times"
  std::vector<ConjunctionTick> ticks;   // only the labelled values, lowest first
  std::string footLabel;                // right(lowest, 3) at (8,348)
  std::array<ConjunctionBar, 27> bars;  // bars[1..26]; bars[0] unused
  std::array<bool, 27> highlighted;     // number label in yellow (the tested number) or dark red
};

// Pixels per unit of count for counts lowest..highest. Equal extremes (every other number drawn
// with the tested one equally often, at least once) are taken as a span of one unit, as when
// the tested number was not drawn at all: the axis runs lowest..lowest + 1, every bar is a stub.
int ConjunctionScale(int highest, int lowest);
int ConjunctionLabelEvery(int scale);

// Everything one paint of the Conjunction Analyzer shows, over RecentDraws rows
// WindowStart[drawsToTest]..312 (drawsToTest 1..5; any other option counts no rows), after
// applying a pending pickX to testedNumber.
ConjunctionFigures ComputeConjunctionFigures(int drawsToTest, int testedNumber, int pickX);
