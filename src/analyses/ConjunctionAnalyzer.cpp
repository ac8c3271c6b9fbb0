// The Conjunction Analyzer screen: construction, the click in the chart and the paint.
#include "analyses/ConjunctionAnalyzer.h"

#include <cstddef>
#include <memory>
#include <utility>

#include "analyses/ConjunctionAnalysis.h"
#include "app/ChartText.h"
#include "app/Readouts.h"
#include "app/ScreenKeys.h"
#include "app/ScreenRegistry.h"
#include "app/ScreenState.h"
#include "framework/MessageTable.h"
#include "history/DrawHistory.h"

std::int16_t ConjunctionPickX = ConjunctionNoPick;

TConjunctionAnalyzer::TConjunctionAnalyzer(TWindow* parent, std::string title)
    : TMainWindow(parent, std::move(title)) {
  ScreenState = ss_ConjunctionAnalyzer;
  AddWindowButtons();
  SetScreenAttributes();
  DrawsToTest = 1;
  ConjunctionPickX = ConjunctionNoPick;
}

const MessageTable& TConjunctionAnalyzer::GetMessageTable() const {
  static const MessageTable table(
      TMainWindow::GetMessageTable(),
      {OnLButtonDown(&TConjunctionAnalyzer::EvLButtonDown), OnKey(&TConjunctionAnalyzer::EvKey)});
  return table;
}

// A number's bar: how often it came out with the tested number; the tested one: its own draws.
std::string TConjunctionAnalyzer::TooltipAt(Point at) const {
  // Where a click picks a number, and only there.
  const int n = ConjunctionPickedNumber(ConjunctionClickPickX(at.x, at.y), 0);
  if (n == 0 || DrawsToTest < 1 || DrawsToTest > 5) return {};
  const ConjunctionFigures f =
      ComputeConjunctionFigures(DrawsToTest, TestedNumber, ConjunctionNoPick);
  const std::string window = " of the last " +
                             std::to_string(WindowSize[static_cast<std::size_t>(DrawsToTest)]) +
                             " draws";
  if (n == f.testedNumber)
    return "Number " + std::to_string(n) + ": drawn in " + std::to_string(f.drawn) + window;
  return "Number " + std::to_string(n) + ": with " + std::to_string(f.testedNumber) + " in " +
         std::to_string(f.count[static_cast<std::size_t>(n)]) + window;
}

Rect TConjunctionAnalyzer::TooltipElementAt(Point at) const {
  const int n = ConjunctionPickedNumber(ConjunctionClickPickX(at.x, at.y), 0);
  if (n == 0) return {};
  return {50 + 22 * (n - 1), 31, 50 + 22 * n, 393};  // the number's column, as a click picks it
}

void TConjunctionAnalyzer::EvLButtonDown(Point at) {
  ConjunctionPickX = static_cast<std::int16_t>(ConjunctionClickPickX(at.x, at.y));
  if (ConjunctionPickX != ConjunctionNoPick) InvalidateChartArea(this);
}

void TConjunctionAnalyzer::EvKey(const KeyDown& key) {
  const int step = NumberStepOfKey(key);
  if (step == 0) return TMainWindow::EvKey(key);
  // The middle of the next number's column, halfway up the chart.
  EvLButtonDown({50 + 22 * (SteppedNumber(TestedNumber, step) - 1) + 11, 200});
}

void TConjunctionAnalyzer::Paint(Canvas& dc, Rect) {
  SetBkColor(dc, LightGrey);
  DrawPanel(dc, 1, 1, 637, 439, 3, Red);
  DrawLine(dc, 38, 357, 630, 357, PS_SOLID, 3, DarkGreen);

  // The pending click picks the number; it stays pending, so every repaint picks it again.
  const ConjunctionFigures f =
      ComputeConjunctionFigures(DrawsToTest, TestedNumber, ConjunctionPickX);
  TestedNumber = static_cast<std::int16_t>(f.testedNumber);

  // Each label reads downwards: tens digit (a space below 10) over units digit.
  for (int n = 1; n <= 26; ++n) {
    SetTextColor(dc, f.highlighted[static_cast<std::size_t>(n)] ? Yellow : Maroon);
    DrawNumberLabel(dc, n);
  }

  DrawLine(dc, 40, 5, 40, 356, PS_SOLID, 3, DarkGreen);

  SetTextColor(dc, Maroon);
  DrawText(dc, 215, 5, f.title);

  SetTextColor(dc, Yellow);
  TextOut(dc, 480, 5, f.numberText, 2);
  TextOut(dc, 558, 5, f.drawnText, 3);

  SetTextColor(dc, Purple);
  DrawText(dc, 414, 5, "Number:");
  DrawText(dc, 505, 5, "Drawn:");
  DrawText(dc, f.timesX, 5, f.timesText);

  // The value axis starts at the lowest count, not at 0.
  for (const ConjunctionTick& t : f.ticks) {
    TextOut(dc, 8, t.textY, t.label, 3);
    DrawLine(dc, 36, t.lineY, 40, t.lineY, PS_SOLID, 1, Purple);
  }
  TextOut(dc, 8, 348, f.footLabel, 3);

  // Lower numbers come last, so their bars cover the dotted lines of higher ones.
  for (int n = 26; n >= 1; --n) {
    const ConjunctionBar& b = f.bars[static_cast<std::size_t>(n)];
    if (!b.shown) continue;
    DrawLine(dc, b.x, 355, b.x, b.top, PS_SOLID, 3, Navy);
    if (b.dotted) DrawLine(dc, 44, b.top, b.x, b.top, PS_DOT, 1, Magenta);
  }
}

void InstallConjunctionAnalyzer() {
  RegisterScreen({.state = ss_ConjunctionAnalyzer,
                  .button = 1002,
                  .place = {"Conjunction Analyses", 50, 320, 229, 35},
                  .title = "Conjunction Analyzer",
                  .menu = "menu3",
                  .help = 111,
                  .mainHelp = 111,
                  .factory = FactoryOf<TConjunctionAnalyzer>()});
}
