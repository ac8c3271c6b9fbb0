// The Patterns screen: construction, the click on a number's band, the paint and the mark redraw.
#include "analyses/Patterns.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analyses/PatternsAnalysis.h"
#include "app/ChartText.h"
#include "app/Readouts.h"
#include "app/ScreenKeys.h"
#include "app/ScreenRegistry.h"
#include "app/ScreenState.h"
#include "canvas/Canvas.h"
#include "history/DrawHistory.h"

std::int16_t PatternsPickY = PatternsNoPick;

TPatterns::TPatterns(TWindow* parent, std::string title) : TMainWindow(parent, std::move(title)) {
  PatternsPickY = PatternsNoPick;
  ScreenState = ss_Patterns;
  AddButton(1013, "Exit", 207, 394, 225, 30);
  DrawsToTest = 1;  // not read here; every analysis screen starts from the 312-draw window
  SetScreenAttributes();
}

const MessageTable& TPatterns::GetMessageTable() const {
  static const MessageTable table(
      TMainWindow::GetMessageTable(),
      {OnLButtonDown(&TPatterns::EvLButtonDown), OnKey(&TPatterns::EvKey)});
  return table;
}

// The tip covers exactly where a click picks a band: a draw's column of marks reads that draw;
// a band beside the columns, where a click still picks, reads the band's number.
std::string TPatterns::TooltipAt(Point at) const {
  if (!PatternsClickTaken(at.y)) return {};
  if (at.x < 7 || at.x > 631) {
    return "Number " + std::to_string(PatternsPickedNumber(at.y, TestedNumber)) +
           ": a click picks it";
  }
  return DrawReadout((at.x - 5) / 2);  // row i's marks at x = 2i + 6
}

Rect TPatterns::TooltipElementAt(Point at) const {
  if (at.x < 7 || at.x > 631) {
    const int top = 34 + 12 * (PatternsPickedNumber(at.y, TestedNumber) - 1);
    return {at.x < 7 ? 0 : 632, top, at.x < 7 ? 7 : 640, top + 12};  // the band's end
  }
  const int i = (at.x - 5) / 2;
  return {2 * i + 5, 34, 2 * i + 7, 346};  // the draw's column of marks
}

void TPatterns::EvLButtonDown(Point at) {
  // Only the y counts: a click anywhere along a band picks that band's number.
  if (!PatternsClickTaken(at.y)) return;
  PatternsPickY = static_cast<std::int16_t>(at.y);
  SendToMainWindow(this, cm_RedrawPatterns);
}

void TPatterns::EvKey(const KeyDown& key) {
  const int step = NumberStepOfKey(key);
  if (step == 0) return TMainWindow::EvKey(key);
  EvLButtonDown({320, 34 + 12 * (SteppedNumber(TestedNumber, step) - 1) + 6});  // mid-band
}

void TPatterns::Paint(Canvas& dc, Rect) {
  SetBkColor(dc, LightGrey);
  DrawFrame(dc, 1, 1, 636, 438, 3, Violet);
  std::array<ColumnRun, 312> ticks;
  for (int r = 1; r <= 312; ++r)
    ticks[static_cast<std::size_t>(r - 1)] = {2 * r + 6, 351, 356, Maroon};
  FillColumns(dc, ticks);

  SetTextColor(dc, Navy);
  DrawText(dc, 7, 367, "<-312 Draws Back");
  DrawText(dc, 570, 367, "Present->");
  SetTextColor(dc, Blue);
  DrawText(dc, 265, 367, "Past  312  Draws");
  SetTextColor(dc, Maroon);
  DrawText(dc, 461, 10, "Indicated Number:");

  RedrawPatterns();
}

void TPatterns::RedrawPatterns() {
  Canvas* dc = GetDC(this);
  if (dc == nullptr) return;
  SetBkColor(*dc, LightGrey);

  // The marks are worked out again only when the indicated number or one of the 312 rows has
  // changed: comparing the rows is far cheaper than the 1,560 marks, and catches every change.
  struct KeptMarks {
    int testedNumber = -1;
    std::array<std::array<std::uint8_t, 6>, RingDrawSlots> rows{};
    std::string numberText;
    std::vector<ColumnRun> runs;
  };
  static KeptMarks kept;
  const int tested = PatternsPickedNumber(PatternsPickY, TestedNumber);
  if (kept.testedNumber != tested ||
      !std::equal(kept.rows.begin(), kept.rows.end(), RecentDraws.begin() + 1)) {
    const PatternsFigures f = ComputePatternsFigures(TestedNumber, PatternsPickY);
    kept.testedNumber = f.testedNumber;
    std::copy_n(RecentDraws.begin() + 1, RingDrawSlots, kept.rows.begin());
    kept.numberText = f.numberText;
    kept.runs.clear();
    kept.runs.reserve(f.marks.size());
    for (const PatternsMark& m : f.marks)
      kept.runs.push_back({m.x, m.yTop, m.yBottom, m.indicated ? Yellow : Purple});
  }
  TestedNumber = static_cast<std::int16_t>(kept.testedNumber);
  PatternsPickY = PatternsNoPick;

  // Opaque and always 3 characters, so it covers the previous number.
  SetTextColor(*dc, Yellow);
  TextOut(*dc, 610, 10, kept.numberText, 3);

  // No clearing first: each mark has a fixed place, so redrawing all of them recolours the old
  // indicated number's marks too.
  FillColumns(*dc, kept.runs);

  ReleaseDC(this, dc);
}

void InstallPatterns() {
  RegisterScreen({.state = ss_Patterns,
                  .button = 1005,
                  .place = {"Patterns", 399, 250, 229, 35},
                  .title = "Patterns",
                  .menu = "menu6",
                  .help = 114,
                  .mainHelp = 114,
                  .redraw = cm_RedrawPatterns,
                  .factory = FactoryOf<TPatterns>()});
  RegisterCommandHandler(cm_RedrawPatterns, cm_RedrawPatterns, [](TMainWindow& window, int) {
    if (auto* screen = dynamic_cast<TPatterns*>(&window)) screen->RedrawPatterns();
  });
}
