// The Frequency Analyzer screen: its buttons and the paint of axes, labels, ticks and bars.
#include "analyses/FrequencyAnalyzer.h"

#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "analyses/FrequencyAnalysis.h"
#include "app/ChartText.h"
#include "app/Readouts.h"
#include "app/ScreenRegistry.h"
#include "app/ScreenState.h"
#include "history/DrawHistory.h"

TFrequencyAnalyzer::TFrequencyAnalyzer(TWindow* parent, std::string title)
    : TMainWindow(parent, std::move(title)) {
  ScreenState = ss_FrequencyAnalyzer;
  AddWindowButtons();
  DrawsToTest = 1;  // the screen always opens on the last 312 draws
  SetScreenAttributes();
}

void TFrequencyAnalyzer::Paint(Canvas& dc, Rect) {
  DrawNumberChartAxes(dc);

  const FrequencyFigures f = ComputeFrequencyFigures(DrawsToTest);
  SetTextColor(dc, Maroon);
  if (!f.title.empty()) DrawText(dc, 435, 5, f.title);

  SetTextColor(dc, Navy);
  for (const FrequencyTick& t : f.ticks) {
    if (t.labelled) {
      TextOut(dc, 8, t.textY, t.label, 3);
      DrawLine(dc, 35, t.lineY, 39, t.lineY, PS_SOLID, 1, Purple);
    } else {
      DrawLine(dc, 37, t.lineY, 39, t.lineY, PS_SOLID, 1, Purple);
    }
  }
  TextOut(dc, 8, 350, f.baseLabel, 3);

  // From 26 down, so each bar covers the dotted lines of the numbers to its right.
  for (int v = 26; v >= 1; --v) {
    const FrequencyBar& b = f.bars[static_cast<std::size_t>(v)];
    DrawLine(dc, b.x, 355, b.x, b.top, PS_SOLID, 3, Purple);
    if (b.dotted) DrawLine(dc, 41, b.top, b.x, b.top, PS_DOT, 1, Magenta);
  }
}

// A number's bar, anywhere in its column above the axis: its count in the window.
std::string TFrequencyAnalyzer::TooltipAt(Point at) const {
  if (at.y < 5 || at.y > 357 || DrawsToTest < 1 || DrawsToTest > 5) return {};
  const int v = BarNumberAt(at.x);
  if (v == 0) return {};
  const FrequencyFigures f = ComputeFrequencyFigures(DrawsToTest);
  return "Number " + std::to_string(v) + ": " + TimesText(f.count[static_cast<std::size_t>(v)]) +
         " in the last " + std::to_string(WindowSize[static_cast<std::size_t>(DrawsToTest)]) +
         " draws";
}

Rect TFrequencyAnalyzer::TooltipElementAt(Point at) const {
  return BarColumnRect(BarNumberAt(at.x));
}

void InstallFrequencyAnalyzer() {
  RegisterScreen({.state = ss_FrequencyAnalyzer,
                  .button = 1000,
                  .place = {"Frequency Analyses", 10, 250, 229, 35},
                  .title = "Frequency Analyzer",
                  .menu = "menu1",
                  .help = 109,
                  .mainHelp = 109,
                  .factory = FactoryOf<TFrequencyAnalyzer>()});
}
