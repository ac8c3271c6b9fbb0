// Overdue scores over the five stretches of the recent draws, and the bars of the 'OVERDUE' Chart.
#include "analyses/OverdueAnalysis.h"

#include <cmath>
#include <cstddef>

#include "canvas/TextFormat.h"
#include "history/DrawHistory.h"

namespace {

constexpr int BaseY = 355;
constexpr int MaxScale = 32767;

}  // namespace

int OverdueScale(double span) {
  // Written as a negation so that a NaN span, like zero or a negative one, also falls back to 1.
  if (!(span > 0)) span = 1;
  const double exact = 331 / span;
  // Tested before the cast, because converting a double too large for int is undefined.
  if (exact >= MaxScale) return MaxScale;
  const int scale = static_cast<int>(exact);
  return scale == 0 ? 1 : scale;
}

int OverdueBarHeight(double score, int scale) {
  const double k = scale * 0.25;
  // Truncates in quarter steps, then multiplies by 4: score 2.5 at scale 110 gives 68.75, so 68
  // and a height of 272, not 275.
  return 4 * static_cast<int>(std::trunc(score * k));
}

OverdueFigures ComputeOverdueFigures() {
  OverdueFigures f{};
  f.rawScore.fill(0);
  for (int w = 1; w <= 5; ++w) {
    std::array<int, 27> count{};
    const int first = WindowStart[static_cast<std::size_t>(w)];
    // Stops before the next window's start, so no draw counts in two stretches; w = 5 reads
    // WindowStart[6].
    const int end = WindowStart[static_cast<std::size_t>(w + 1)];
    for (int r = first; r < end; ++r) {
      for (int k = 1; k <= 5; ++k) {
        const int m = RecentDraws[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)];
        if (m <= 26) ++count[static_cast<std::size_t>(m)];  // 0 is an empty position
      }
    }
    const double divisor = HalfWindowSize[static_cast<std::size_t>(w)];
    for (int n = 1; n <= 26; ++n) {
      const double rate = count[static_cast<std::size_t>(n)] / divisor;
      // Hits above the expected share lower the score, and later stretches weigh more: a rate of
      // 0.25 in stretch 5 takes off about 0.288.
      f.rawScore[static_cast<std::size_t>(n)] -= w * (rate - ExpectedShare);
    }
  }

  f.score = f.rawScore;
  double lowest = 0;
  double highest = -200;
  for (int n = 1; n <= 26; ++n) {
    const double s = f.score[static_cast<std::size_t>(n)];
    if (s < lowest) lowest = s;
    if (s > highest) highest = s;
  }
  f.shifted = lowest < 0;
  f.shift = 0;
  if (f.shifted) {
    // Must run before lowest is reset: raw scores -0.3..0.5 become 0..0.8, giving scale 413.
    highest -= lowest;
    for (int n = 1; n <= 26; ++n) f.score[static_cast<std::size_t>(n)] -= lowest;
    f.shift = lowest;
    lowest = 0;
  }
  f.lowest = lowest;
  f.highest = highest;

  f.scale = OverdueScale(highest - lowest);
  f.k = f.scale * 0.25;

  for (int i = 0; i <= 10; ++i) f.axisLabels[static_cast<std::size_t>(i)] = NumberField(i, 2);

  for (int n = 1; n <= 26; ++n) {
    OverdueBar& b = f.bars[static_cast<std::size_t>(n)];
    b.x = 22 * n + 39;
    b.height = OverdueBarHeight(f.score[static_cast<std::size_t>(n)], f.scale);
    b.top = b.height == 0 ? BaseY + 1 : BaseY - b.height;
    b.dotted = b.top < BaseY;
    b.dottedY = b.top - 1;
    // That 0.8 score is 328 pixels high and reads about 9.94.
    b.rating = b.height / 33.0;
  }
  return f;
}
