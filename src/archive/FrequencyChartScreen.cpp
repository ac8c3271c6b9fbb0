// The Frequency Chart screen: its Exit button and the paint of the bar chart.
#include "archive/FrequencyChartScreen.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include "app/ChartText.h"
#include "app/Readouts.h"
#include "app/ScreenState.h"
#include "archive/DateSelection.h"
#include "archive/FrequencyChartAnalysis.h"
#include "canvas/Canvas.h"

namespace {}  // namespace

TFrequencyChart::TFrequencyChart(TWindow* parent, std::string title)
    : TMainWindow(parent, std::move(title)) {
  ScreenState = ss_FrequencyChart;
  AddButton(1017, "Exit", 403, 394, 230, 30);
  SetScreenAttributes();
}

// A number's bar: its count from the first draw to the picked one.
std::string TFrequencyChart::TooltipAt(Point at) const {
  const int n = BarNumberAt(at.x);
  if (n == 0 || at.y < 5 || at.y > 357) return {};
  const FrequencyChartFigures& f = ComputeFrequencyChartFigures(CalendarIndex);
  return "Number " + std::to_string(n) + ": " +
         TimesText(f.drawCounts[static_cast<std::size_t>(n)]) + " in draws 1 to " +
         std::to_string(CalendarIndex + 1);
}

Rect TFrequencyChart::TooltipElementAt(Point at) const {
  return BarColumnRect(BarNumberAt(at.x));
}

void TFrequencyChart::Paint(Canvas& dc, Rect) {
  DrawNumberChartAxes(dc);

  SetTextColor(dc, Navy);
  DrawText(dc, 50, 5, "Number of Times Numbers Drawn");
  DrawText(dc, 5, 391, "From:");
  DrawText(dc, 22, 407, "To:");
  SetTextColor(dc, Blue);
  DrawText(dc, 51, 391, "Wednesday April 28, 1993");
  DrawText(dc, 51, 407, SelectedDateCountText);

  SetTextColor(dc, Purple);

  const FrequencyChartFigures& f = ComputeFrequencyChartFigures(CalendarIndex);
  // The ticks go in a label's worth at a time, each batch before the label above it, which
  // may stand over them: the order of ticks and labels is the one they are listed in.
  std::vector<RowRun> ticks;
  for (const FrequencyChartTick& tick : f.ticks) {
    if (tick.labelled) {
      FillRows(dc, ticks);
      ticks.clear();
      DrawText(dc, 3, tick.labelY, tick.label);
      ticks.push_back({tick.y, 35, 39, Purple});
    } else {
      ticks.push_back({tick.y, 37, 39, Purple});
    }
  }
  FillRows(dc, ticks);
  DrawText(dc, 3, FrequencyBaselineY, f.baselineLabel);

  // From 26 down, so the bars of lower numbers stand over the guides of higher ones.
  for (int n = 26; n >= 1; --n) {
    const FrequencyChartBar& bar = f.bars[static_cast<std::size_t>(n)];
    DrawLine(dc, bar.x, FrequencyBaselineY, bar.x, bar.top, PS_SOLID, 3, Purple);
    if (bar.guide) DrawLine(dc, 41, bar.top, bar.x, bar.top, PS_DOT, 1, Magenta);
  }
}
