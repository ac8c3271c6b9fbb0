// The Trend Graph's figures, recomputed from the archive at every paint.
#include "archive/TrendGraphAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "canvas/TextFormat.h"
#include "history/DrawCalendar.h"
#include "history/DrawHistory.h"

TrendGraphFigures TrendGraphFiguresOf(std::int16_t calendarIndex, std::int16_t selectableDraws,
                                      int testedNumber) {
  TrendGraphFigures f;
  const int n = selectableDraws - calendarIndex;
  f.Span = static_cast<std::int16_t>(n);
  if (n > TrendMaxDraws) {
    f.SpanText = "600  Draws";
  } else if (n == 1) {
    f.SpanText = "1 Draw";
  } else {
    f.SpanText = std::to_string(n) + "  Draws";
  }
  f.EndIndex = static_cast<std::int16_t>(n > TrendMaxDraws ? calendarIndex + TrendMaxDraws - 1
                                                           : selectableDraws - 1);

  const DrawDate end = DateOfDraw(f.EndIndex);
  f.EndDateText = DrawDateText(end);
  f.EndDateText.insert(DayNames[static_cast<std::size_t>(end.Weekday)].size(), " ");
  f.TestedNumberText = NumberField(testedNumber, 2);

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
      y = y - 4.2;
    } else {
      y = y + 1.0;
    }
    f.Points.push_back(TrendPoint{x, static_cast<int>(std::trunc(y)), y});
  }
  return f;
}
