// The 'OVERDUE' Chart screen: construction and the paint of the rating axis and the 26 bars.
#include "analyses/OverdueChart.h"

#include <cstddef>
#include <memory>
#include <utility>

#include "analyses/OverdueAnalysis.h"
#include "app/ChartText.h"
#include "app/Readouts.h"
#include "app/ScreenRegistry.h"
#include "app/ScreenState.h"
#include "canvas/TextFormat.h"

TOverdueChart::TOverdueChart(TWindow* parent, std::string title)
    : TMainWindow(parent, std::move(title)) {
  ScreenState = ss_OverdueChart;
  AddButton(1013, "Exit", 207, 394, 225, 30);
  SetScreenAttributes();
  // Not read here, but every analysis screen starts the test window afresh.
  DrawsToTest = 1;
}

void TOverdueChart::Paint(Canvas& dc, Rect) {
  DrawNumberChartAxes(dc);

  const OverdueFigures f = ComputeOverdueFigures();

  // One rating unit is 33 pixels: 0 at the number axis, 10 at y = 25.
  SetTextColor(dc, Navy);
  for (int i = 0; i <= 10; ++i) {
    const int y = 33 * i;
    if (i >= 1) DrawLine(dc, 36, 355 - y, 39, 355 - y, PS_SOLID, 1, Blue);
    TextOut(dc, 18, 347 - y, f.axisLabels[static_cast<std::size_t>(i)], 2);
  }

  // Lower numbers come last, so their bars cover the dotted lines of higher ones.
  for (int n = 26; n >= 1; --n) {
    const OverdueBar& b = f.bars[static_cast<std::size_t>(n)];
    DrawLine(dc, b.x, 355, b.x, b.top, PS_SOLID, 3, Maroon);
    if (b.dotted) DrawLine(dc, 45, b.dottedY, b.x, b.dottedY, PS_DOT, 1, Magenta);
  }
}

// A number's bar: its rating on the 0..10 axis.
std::string TOverdueChart::TooltipAt(Point at) const {
  const int n = BarNumberAt(at.x);
  if (n == 0 || at.y < 5 || at.y > 357) return {};
  const OverdueFigures f = ComputeOverdueFigures();
  return "Number " + std::to_string(n) + ": rating " +
         FixedText(f.bars[static_cast<std::size_t>(n)].rating, 2) + " of 10";
}

Rect TOverdueChart::TooltipElementAt(Point at) const {
  return BarColumnRect(BarNumberAt(at.x));
}

void InstallOverdueChart() {
  RegisterScreen({.state = ss_OverdueChart,
                  .button = 1003,
                  .place = {"'OVERDUE' Chart", 70, 355, 229, 35},
                  .title = "'OVERDUE' Chart",
                  .menu = "menu4",
                  .help = 112,
                  .mainHelp = 112,
                  .factory = FactoryOf<TOverdueChart>()});
}
