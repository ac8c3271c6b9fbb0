// Figures of the 'OVERDUE' Chart: weighted overdue scores of the 26 numbers, shift, scale, bars.
#pragma once

#include <array>
#include <string>

// The expected share of a number per draw, 5 in 26 to nine decimals.
constexpr double ExpectedShare = 0.192307692;

// One number's bar: a line from (x, 355) to (x, top); a dotted line from (45, dottedY) to
// (x, dottedY) when dotted.
struct OverdueBar {
  int x;          // 22n + 39
  int height;     // 4 * trunc(score * K), a multiple of 4
  int top;        // 355 - height, or 356 for a one-pixel stub when height is 0
  bool dotted;    // top < 355
  int dottedY;    // top - 1
  double rating;  // height read on the 0..10 axis: height / 33
};

struct OverdueFigures {
  std::array<double, 27> rawScore;  // [1..26] sum over the stretches of w * (E - rate)
  std::array<double, 27> score;     // [1..26] after the shift: the lowest is 0
  bool shifted;                     // the lowest raw score was below 0
  double shift;    // what was subtracted from every score (the lowest raw score, or 0)
  double lowest;   // after the shift (0)
  double highest;  // after the shift: the span of the scores
  int scale;       // pixels per unit of score, at least 1
  double k;        // scale * 0.25
  std::array<OverdueBar, 27> bars;         // bars[1..26]; bars[0] unused
  std::array<std::string, 11> axisLabels;  // right(i, 2) at (18, 347 - 33i); ticks for i >= 1
                                           // at y = 355 - 33i
};

// Pixels per unit of score for a span of scores. A span of 0 (all 26 scores equal) is taken as
// a span of 1: all scores are then 0 after the shift and every bar is a stub. A span so small
// that the scale would not fit the 16-bit Scale is held at 32767.
int OverdueScale(double span);
// Bar height in pixels for a (shifted) score at a scale.
int OverdueBarHeight(double score, int scale);

// Everything one paint of the 'OVERDUE' Chart shows, over RecentDraws rows 1..312.
OverdueFigures ComputeOverdueFigures();
