// The Patterns screen's pick of a number from a click row and its marks of the last 312 draws.
#include "analyses/PatternsAnalysis.h"

#include <cstddef>

#include "canvas/TextFormat.h"
#include "history/DrawHistory.h"

bool PatternsClickTaken(int y) {
  return y >= 34 && y <= 345;
}

int PatternsPickedNumber(int pickY, int testedNumber) {
  // Only a y on one of the 26 bands names a number.
  if (!PatternsClickTaken(pickY)) return testedNumber;
  return (pickY - 34) / 12 + 1;
}

PatternsFigures ComputePatternsFigures(int testedNumber, int pickY) {
  PatternsFigures f{};
  f.testedNumber = PatternsPickedNumber(pickY, testedNumber);
  f.numberText = (NumberField(f.testedNumber, 2) + " ").substr(0, 3);
  f.marks.reserve(RingDrawSlots * 5);
  for (int r = 1; r <= RingDrawSlots; ++r) {
    for (int k = 1; k <= 5; ++k) {
      const int v = RecentDraws[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)];
      if (v < 1 || v > 26) continue;  // 0 is an empty position; a bad byte has no band
      f.marks.push_back(
          PatternsMark{r, v, 2 * r + 6, 12 * v + 28, 12 * v + 33, v == f.testedNumber});
    }
  }
  return f;
}
