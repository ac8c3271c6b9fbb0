// The Trend Graph screen: its buttons and the paint of the scale and the red trend line.
#include "archive/TrendGraphScreen.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "app/ChartText.h"
#include "app/Readouts.h"
#include "app/ScreenState.h"
#include "archive/DateSelection.h"
#include "archive/TrendGraphAnalysis.h"
#include "canvas/Canvas.h"
#include "canvas/TextFormat.h"

TTrendGraph::TTrendGraph(TWindow* parent, std::string title)
    : TMainWindow(parent, std::move(title)) {
  ScreenState = ss_TrendGraph;
  AddButton(1015, "Number DN", 7, 394, 208, 30);
  AddButton(1016, "Number UP", 215, 394, 208, 30);
  AddButton(1017, "Exit", 423, 394, 209, 30);
  SetScreenAttributes();
}

// A column of the graph: the draw it stands for and where the line stands after it, read on
// the graph's scale (18 pixels a unit, 0 at the zero line).
std::string TTrendGraph::TooltipAt(Point at) const {
  if (at.y < 40 || at.y > 392) return {};
  const TrendGraphFigures& f =
      ComputeTrendGraphFigures(CalendarIndex, SelectableDraws, TestedNumber);
  for (std::size_t i = 0; i < f.points.size(); ++i)
    if (f.points[i].x == at.x)
      return ArchiveDrawReadout(CalendarIndex + static_cast<int>(i)) + ", trend " +
             FixedText((TrendStartY - f.points[i].value) / 18.0, 2);
  return {};
}

Rect TTrendGraph::TooltipElementAt(Point at) const {
  return {at.x, 40, at.x + 1, 393};  // the draw's column of the graph
}

void TTrendGraph::Paint(Canvas& dc, Rect) {
  const TrendGraphFigures& f =
      ComputeTrendGraphFigures(CalendarIndex, SelectableDraws, TestedNumber);

  SetBkColor(dc, LightGrey);
  DrawPanel(dc, 1, 1, 637, 439, 3, Red);
  SetTextColor(dc, Navy);
  DrawText(dc, 486, 5, "Tested Number:");
  DrawText(dc, 94, 5, "From:");
  DrawText(dc, 111, 21, "To:");

  SetTextColor(dc, Purple);
  DrawText(dc, 10, 5, f.spanText);
  DrawText(dc, 140, 5, SelectedDateText);
  DrawText(dc, 140, 21, f.endDateText);

  SetTextColor(dc, Blue);
  DrawText(dc, 610, 5, f.testedNumberText);

  DrawLine(dc, 10, TrendStartY, 610, TrendStartY, PS_SOLID, 1, Blue);
  DrawText(dc, 624, 212, "0");
  // One unit of the scale is 18 pixels, from +9 at y 58 to -9 at y 382.
  for (int i = 1; i <= 9; ++i) {
    DrawLine(dc, 8, TrendStartY + 18 * i, 610, TrendStartY + 18 * i, PS_DOT, 1, Yellow);
    DrawLine(dc, 8, TrendStartY - 18 * i, 610, TrendStartY - 18 * i, PS_DOT, 1, Yellow);
    DrawText(dc, 613, 212 - 18 * i, "+" + NumberField(i, 2));
    DrawText(dc, 616, 212 + 18 * i, "-" + NumberField(i, 2));
  }

  Pen* red = CreatePen(PS_SOLID, 4, Red);
  Pen* previous = SelectObject(dc, red);
  MoveTo(dc, TrendStartX, TrendStartY);
  // The line's columns are kept while its points stay the same: working them out from the
  // points was a quarter of the paint.
  static std::vector<Point> keptLine;
  static std::optional<std::vector<ColumnRun>> keptRuns;
  const bool same =
      keptLine.size() == f.points.size() &&
      std::equal(f.points.begin(), f.points.end(), keptLine.begin(),
                 [](const TrendPoint& a, Point b) { return a.x == b.x && a.y == b.y; });
  if (!same || keptLine.empty()) {
    keptLine.clear();
    for (const TrendPoint& point : f.points) keptLine.push_back({point.x, point.y});
    keptRuns = WidePathRuns({TrendStartX, TrendStartY}, keptLine, {PS_SOLID, 4, Red});
  }
  if (keptRuns) {
    FillColumns(dc, *keptRuns);
    MoveTo(dc, keptLine.back().x, keptLine.back().y);
  } else {
    PolylineTo(dc, keptLine);
  }
  SelectObject(dc, previous);
  DeleteObject(red);
}
