// The Trend Graph's figures, from the archive, kept while the graph and the archive stay the same.
#include "archive/TrendGraphAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "canvas/TextFormat.h"
#include "history/ArchiveFigures.h"
#include "history/DrawCalendar.h"
#include "history/DrawHistory.h"

namespace {

// Builds the graph's texts and line in one pass over the archive. The span and end date follow
// from the two indexes alone, while the points also stop at the stored draws, so there can be
// fewer points than the span says.
TrendGraphFigures CountTrendGraphFigures(std::int16_t calendarIndex, std::int16_t selectableDraws,
                                         int testedNumber) {
  TrendGraphFigures f;
  const int n = selectableDraws - calendarIndex;
  f.span = static_cast<std::int16_t>(n);
  if (n > TrendMaxDraws) {
    f.spanText = "600  Draws";
  } else if (n == 1) {
    f.spanText = "1 Draw";
  } else {
    f.spanText = std::to_string(n) + "  Draws";
  }
  // From index 100, 1000 selectable draws give 699, the 600th draw shown; 400 give 399.
  f.endIndex = static_cast<std::int16_t>(n > TrendMaxDraws ? calendarIndex + TrendMaxDraws - 1
                                                           : selectableDraws - 1);

  const DrawDate end = DateOfDraw(f.endIndex);
  f.endDateText = DrawDateText(end);
  // The insert position is the weekday name's length, so the date text must begin with that name.
  f.endDateText.insert(DayNames[static_cast<std::size_t>(end.Weekday)].size(), " ");
  f.testedNumberText = NumberField(testedNumber, 2);

  // Never past the newest stored draw.
  const int stop = std::min<int>(selectableDraws, ArchiveDrawCount());
  int x = TrendStartX;
  double y = TrendStartY;
  for (int d = calendarIndex; d <= calendarIndex + TrendMaxDraws - 1; ++d) {
    if (d >= stop) continue;
    ++x;
    bool hit = false;
    for (int k = 1; k <= 5; ++k) hit = hit || ArchiveNumber(d, k) == testedNumber;
    if (hit) {
      // Smaller y is higher. With 5 of 26 numbers drawn, 5 hits at 4.2 balance 21 misses at 1.0,
      // so an averagely drawn number stays level.
      y = y - 4.2;
    } else {
      y = y + 1.0;
    }
    // Only the stored pixel is truncated; y keeps its fraction, so a hit then a miss give 215.8
    // and 216.8, drawn at 215 and 216.
    f.points.push_back(TrendPoint{x, static_cast<int>(std::trunc(y)), y});
  }
  return f;
}

}  // namespace

const TrendGraphFigures& ComputeTrendGraphFigures(std::int16_t calendarIndex,
                                                  std::int16_t selectableDraws, int testedNumber) {
  static ArchiveFigures kept(CountTrendGraphFigures);
  return kept(calendarIndex, selectableDraws, testedNumber);
}
