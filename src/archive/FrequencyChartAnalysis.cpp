// The Frequency Chart's figures, recounted from the archive at every paint.
#include "archive/FrequencyChartAnalysis.h"

#include <algorithm>
#include <cmath>

#include "canvas/TextFormat.h"
#include "history/DrawHistory.h"

FrequencyChartFigures FrequencyChartFiguresOf(std::int16_t calendarIndex) {
  FrequencyChartFigures f;
  // Never past the newest stored draw.
  const int last = std::min<int>(calendarIndex, ArchiveDrawCount() - 1);
  for (int d = 0; d <= last; ++d) {
    for (int k = 1; k <= 5; ++k) {
      const int n = ArchiveNumber(d, k);
      if (n >= 1 && n <= 26) ++f.DrawCounts[static_cast<std::size_t>(n)];
    }
  }

  f.Max = 1;
  f.Min = 32000;
  for (int n = 1; n <= 26; ++n) {
    f.Max = std::max(f.Max, f.DrawCounts[static_cast<std::size_t>(n)]);
    f.Min = std::min(f.Min, f.DrawCounts[static_cast<std::size_t>(n)]);
  }

  const int spread = std::max(f.Max - f.Min, 1);
  f.Scale = 331.0 / spread;
  if (f.Scale < 0.1) f.Scale = 0.1;
  f.LabelStep = static_cast<std::int16_t>(std::trunc(16.0 / f.Scale) + 1);

  double a = 0.0;
  int p = 0;
  std::int16_t v = f.Min;
  while (!(p + f.Scale >= 350.0)) {
    a += f.Scale;
    p = static_cast<int>(std::trunc(a));
    ++v;
    if (p >= 335) continue;  // no room for it under the chart's top
    FrequencyChartTick tick;
    tick.Value = v;
    tick.Offset = p;
    tick.Y = FrequencyBaselineY - p;
    tick.Labelled = v % f.LabelStep == 0;
    tick.LabelY = 347 - p;
    if (tick.Labelled) tick.Label = NumberField(v, 4);
    f.Ticks.push_back(tick);
  }
  f.BaselineLabel = NumberField(f.Min, 4);

  for (int n = 1; n <= 26; ++n) {
    FrequencyChartBar& bar = f.Bars[static_cast<std::size_t>(n)];
    const int count = f.DrawCounts[static_cast<std::size_t>(n)];
    bar.X = 22 * n + 39;
    bar.Height = static_cast<int>(std::trunc((count - f.Min) * f.Scale));
    bar.Top = bar.Height == 0 ? FrequencyBaselineY + 1 : FrequencyBaselineY - bar.Height;
    bar.Guide = count != f.Min;
  }
  return f;
}
