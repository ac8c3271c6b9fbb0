// The Skipping Habit Table screen: construction, the grid paint and the immediate cell redraw.
#include "analyses/SkippingHabitTable.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "analyses/SkipAnalysis.h"
#include "app/ChartText.h"
#include "app/Readouts.h"
#include "app/ScreenRegistry.h"
#include "app/ScreenState.h"
#include "canvas/Canvas.h"
#include "canvas/Font.h"
#include "framework/Desktop.h"
#include "framework/MessageTable.h"

namespace {

// Cell r, j (grid row r, column j): its text's top-left corner. Its panel, which blanks it,
// spans x CellX(j) .. CellX(j) + 24 and y 73 + 30r .. 85 + 30r.
int CellX(int j) {
  return 147 + 40 * j;
}
int CellTextY(int r) {
  return 70 + 30 * r;
}

// A count of 1000 or more is wider than the three characters the cell was laid out for. It is
// centred on them instead, within the 38 pixels between the grid lines (36 in column 9), and a
// five-digit count, 40 pixels at the digits' own advance, closes its digits up by one pixel
// (digit ink never reaches a cell's last column, so nothing of it is lost).
constexpr int CellTextWidth = 24;   // three characters
constexpr int WideCountMargin = 5;  // the blanked strip either side for such counts
constexpr int TightDigitAdvance = 7;

void DrawCellText(Canvas& dc, int x, int y, const std::string& text) {
  const int n = static_cast<int>(text.size());
  if (n <= 4) {
    const int width = TextWidth(text);
    TextOut(dc, x + std::min(0, (CellTextWidth - width) / 2), y, text, n);
    return;
  }
  const int left = x + (CellTextWidth - TightDigitAdvance * n) / 2;
  for (int i = 0; i < n; ++i)
    TextOut(dc, left + TightDigitAdvance * i, y, text.substr(static_cast<std::size_t>(i), 1), 1);
}

}  // namespace

TSkippingHabitTable::TSkippingHabitTable(TWindow* parent, std::string title)
    : TMainWindow(parent, std::move(title)) {
  ScreenState = ss_SkippingHabitTable;
  AddButton(1015, "Number DN", 7, 394, 208, 30);
  AddButton(1016, "Number UP", 215, 394, 208, 30);
  AddButton(1013, "Exit", 423, 394, 209, 30);
  DrawsToTest = 1;
  SetScreenAttributes();
}

const MessageTable& TSkippingHabitTable::GetMessageTable() const {
  static const MessageTable table(TMainWindow::GetMessageTable(),
                                  {OnKey(&TSkippingHabitTable::EvKey)});
  return table;
}

void TSkippingHabitTable::EvKey(const KeyDown& key) {
  if (key.key == Key::Char && key.mods == 0 && key.ch >= '1' && key.ch <= '6') {
    GetDesktop()->SendCommand(this, 100 + (key.ch - '0'));  // 101..106, as the menu sends them
    return;
  }
  TMainWindow::EvKey(key);
}

void TSkippingHabitTable::Paint(Canvas& dc, Rect) {
  SetBkColor(dc, LightGrey);
  // The cells of a grid row blanked as one band, before the grid lines that cross it and that
  // nothing else reaches: over an erase it is part of the erase, where a hundred panels were
  // each a fill of their own.
  for (int r = 0; r <= 9; ++r) {
    dc.FillRect(
        {CellX(0) - WideCountMargin, CellTextY(r), CellX(9) + 25 + WideCountMargin, 86 + 30 * r},
        LightGrey);
  }
  SetTextColor(dc, Black);  // what a fresh canvas starts with; the headings are drawn in it
  DrawFrame(dc, 1, 1, 636, 438, 3, Red);

  for (int i = 0; i <= 9; ++i) {
    const std::string column = std::to_string(i);
    TextOut(dc, 40 * i + 156, 40, column, 1);
    if (i == 0) continue;  // row 0 has no heading, and the frame lines stand there
    const std::string row = std::to_string(10 * i);
    TextOut(dc, 111, 30 * i + 70, row, 2);
    DrawLine(dc, 102, 30 * i + 63, 536, 30 * i + 63, PS_SOLID, 2, Blue);
    DrawLine(dc, 40 * i + 139, 36, 40 * i + 139, 360, PS_SOLID, 2, Blue);
  }

  // The table's outline, the rule under the column headings and the one beside the row headings.
  DrawLine(dc, 98, 32, 539, 32, PS_SOLID, 5, Red);
  DrawLine(dc, 98, 62, 539, 62, PS_SOLID, 5, Red);
  DrawLine(dc, 98, 363, 539, 363, PS_SOLID, 5, Red);
  DrawLine(dc, 98, 35, 98, 363, PS_SOLID, 5, Red);
  DrawLine(dc, 138, 35, 138, 363, PS_SOLID, 5, Red);
  DrawLine(dc, 539, 35, 539, 363, PS_SOLID, 5, Red);

  SetTextColor(dc, Navy);
  DrawText(dc, 486, 7, "Tested Number:");

  RedrawSkipTable(true);
}

void TSkippingHabitTable::RedrawSkipTable(bool cellsBlank) {
  Canvas* dc = GetDC(this);
  if (dc == nullptr) return;
  SetBkColor(*dc, LightGrey);

  const SkipFigures& f = ComputeSkipFigures(DrawsToTest, TestedNumber);

  // A two-digit number's text reaches into the frame: drawing the frame again first mends the
  // notch that a wider earlier number left, and changes nothing in a full paint.
  DrawFrame(*dc, 1, 1, 636, 438, 3, Red);
  SetTextColor(*dc, Yellow);
  TextOut(*dc, 610, 7, f.numberText, 4);

  SetTextColor(*dc, Purple);
  for (int r = 0; r <= 9; ++r) {
    for (int j = 0; j <= 9; ++j) {
      // The cell's light grey panel (outline and inside alike), the three rows of the text cell
      // above it that digits reach up into (else a count that went away would leave the tops of
      // its digits) and the strips either side that a count of 1000 or more drew on: together
      // one rectangle, filled at once.
      if (!cellsBlank) {
        dc->FillRect({CellX(j) - WideCountMargin, CellTextY(r), CellX(j) + 25 + WideCountMargin,
                      86 + 30 * r},
                     LightGrey);
      }
      const std::string& text = f.cellTexts[static_cast<std::size_t>(10 * r + j)];
      if (!text.empty()) DrawCellText(*dc, CellX(j), CellTextY(r), text);
    }
  }

  // The ten spaces and the heading's own spaces cover whatever an earlier heading left.
  SetTextColor(*dc, Blue);
  DrawText(*dc, 200, 7, f.clearText);
  DrawText(*dc, 240, 7, f.heading);
  if (!f.drawCountText.empty()) {
    // Since the first draw: the count of draws stands in front of "Draws since ...".
    SetTextColor(*dc, Yellow);
    DrawText(*dc, 200, 7, f.drawCountText);
  }

  ReleaseDC(this, dc);
}

// A cell of the table: how often the number skipped that many draws.
std::string TSkippingHabitTable::TooltipAt(Point at) const {
  if (at.x < 139 || at.x >= 539 || at.y < 63 || at.y >= 363) return {};
  const int j = (at.x - 139) / 40, r = (at.y - 63) / 30;
  const int g = 10 * r + j;
  const SkipFigures f = ComputeSkipFigures(DrawsToTest, TestedNumber);
  const std::string skipped = g == LongSkipCell ? "99 or more draws"
                              : g == 1          ? "1 draw"
                                                : std::to_string(g) + " draws";
  return "Skipped " + skipped + ": " + TimesText(f.cells[static_cast<std::size_t>(g)]);
}

Rect TSkippingHabitTable::TooltipElementAt(Point at) const {
  const int j = (at.x - 139) / 40, r = (at.y - 63) / 30;
  return {139 + 40 * j, 63 + 30 * r, 179 + 40 * j, 93 + 30 * r};  // the cell
}

void InstallSkippingHabitTable() {
  RegisterScreen({.state = ss_SkippingHabitTable,
                  .button = 1008,
                  .place = {"Skipping Habit Table", 379, 285, 229, 35},
                  .title = "Skipping Habit Table",
                  .menu = "menu9",
                  .help = 117,
                  .mainHelp = 117,
                  .redraw = cm_RedrawSkipTable,
                  .factory = FactoryOf<TSkippingHabitTable>()});
  RegisterCommandHandler(cm_RedrawSkipTable, cm_RedrawSkipTable, [](TMainWindow& window, int) {
    if (auto* screen = dynamic_cast<TSkippingHabitTable*>(&window)) screen->RedrawSkipTable();
  });
}
