// Figures of the Patterns screen: the click-to-number pick, the indicated number's text, the marks.
#pragma once

#include <string>
#include <vector>

// PatternsPickY when no click is waiting.
constexpr int PatternsNoPick = -1;

// A left click at client y is taken (kept as PatternsPickY) when it falls on a number's band,
// y 34..345; any other click changes nothing.
bool PatternsClickTaken(int y);
// The indicated number after the pick: a waiting pickY of 34..345 names the number whose band
// holds it ((pickY - 34) div 12 + 1: 34..45 is 1, 46..57 is 2, ...); PatternsNoPick, and any other
// value, leave testedNumber as it is. The caller then sets PatternsPickY back to PatternsNoPick.
int PatternsPickedNumber(int pickY, int testedNumber);

// One draw's mark of one number: a line from (x, yTop) to (x, yBottom).
struct PatternsMark {
  int row;         // RecentDraws row 1..312
  int number;      // 1..26
  int x;           // 2 * row + 6
  int yTop;        // 12 * number + 28
  int yBottom;     // 12 * number + 33
  bool indicated;  // the indicated number's mark: yellow, else purple
};

struct PatternsFigures {
  int testedNumber;                 // after the pick; the paint stores it back into TestedNumber
  std::string numberText;           // " 7 ", "12 ": 3 characters at (610,10)
  std::vector<PatternsMark> marks;  // rows 1..312, columns 1..5 in that order; empty positions
                                    // (0) and bytes above 26 have no mark
};

PatternsFigures ComputePatternsFigures(int testedNumber, int pickY);
