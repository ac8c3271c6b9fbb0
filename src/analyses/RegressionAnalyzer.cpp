// The Regression Analyzer screen: its buttons and the paint of the hit marks, rows and trend lines.
#include "analyses/RegressionAnalyzer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <utility>

#include "analyses/RegressionAnalysis.h"
#include "app/ChartText.h"
#include "app/Readouts.h"
#include "app/RealText.h"
#include "app/ScreenRegistry.h"
#include "app/ScreenState.h"
#include "history/DrawHistory.h"

namespace {

// The colour of each test window's texts and line, windows 1..5.
constexpr std::array<Colour, 6> WindowColours = {Black, Blue, DarkGreen, Grey, Red, Magenta};

// The red panel, and inside it the hit marks of the tested number.
void PaintPanelAndHitMarks(Canvas& dc, const RegressionFigures& f) {
  // Row i of the recent draws always stands at x = 2i + 6. Its hit mark runs down the band of
  // rows 104 .. 364, which holds nothing else but the panel's grey and its sides: every row of
  // the band is the same from edge to edge. Its first row in the clip is drawn, panel and marks,
  // and copied down the band, so that the band's pixels are written once, by whole rows.
  constexpr Rect band{8, 104, 631, 365};
  std::array<Colour, band.right - band.left> bandRow;
  bandRow.fill(LightGrey);
  for (int i = 1; i <= 312; ++i)
    if (f.hit[static_cast<std::size_t>(i)] == 1)
      bandRow[static_cast<std::size_t>(2 * i + 6 - band.left)] = Purple;
  const Rect clip = dc.clip;
  const int first = std::max(band.top, clip.top), last = std::min(band.bottom, clip.bottom);
  const auto panelWithin = [&](Rect piece) {
    dc.clip = Intersect(clip, piece);
    DrawPanel(dc, 1, 1, 637, 439, 3, Red);
  };
  if (first >= last) {  // the clip misses the band
    panelWithin(clip);
    return;
  }
  panelWithin({clip.left, clip.top, clip.right, first + 1});
  FillWithRow(dc, {band.left, first, band.right, first + 1}, bandRow);
  dc.clip = clip;
  RepeatFirstRow(dc, {clip.left, first, clip.right, last});
  panelWithin({clip.left, last, clip.right, clip.bottom});
  dc.clip = clip;
}

}  // namespace

TRegressionAnalyzer::TRegressionAnalyzer(TWindow* parent, std::string title)
    : TMainWindow(parent, std::move(title)) {
  ScreenState = ss_RegressionAnalyzer;
  AddButton(1015, "Number DOWN", 7, 394, 208, 30);
  AddButton(1016, "Number UP", 215, 394, 208, 30);
  AddButton(1013, "Exit", 423, 394, 209, 30);
  DrawsToTest = 1;  // not read here, but every analysis screen starts the option afresh
  SetScreenAttributes();
}

// A window's row of texts: its regression figures; a draw's mark: that draw.
std::string TRegressionAnalyzer::TooltipAt(Point at) const {
  const RegressionFigures& f = ComputeRegressionFigures(TestedNumber);
  for (int w = 1; w <= 5; ++w) {
    const RegressionRow& row = f.rows[static_cast<std::size_t>(w)];
    if (at.y < row.textY || at.y >= row.textY + 16 || at.x < 10 || at.x >= 630) continue;
    // The row's window and its figures as the report gives them, before the screen rounds them.
    const double slope = ((row.l1 - row.l0) / row.n) * 1000;
    std::string cor = row.t1;
    if (row.hasCorrelation) cor = RealText(row.r);
    return "Number " + std::to_string(TestedNumber) + ", last " + std::to_string(row.n) +
           " draws: Reg.Factor " + RealText(slope) + ", Cor " + cor;
  }
  if (at.y < 104 || at.y > 371 || at.x < 7 || at.x > 631) return {};
  const int i = (at.x - 5) / 2;  // row i's mark at x = 2i + 6: the two columns 2i + 5, 2i + 6
  if (i < 1 || i > RingDrawSlots) return {};
  return DrawReadout(i);
}

Rect TRegressionAnalyzer::TooltipElementAt(Point at) const {
  for (int w = 1; w <= 5; ++w) {
    const int textY = 16 * w + 3;
    if (at.y >= textY && at.y < textY + 16) return {10, textY, 630, textY + 16};  // the row
  }
  const int i = (at.x - 5) / 2;
  return {2 * i + 5, 104, 2 * i + 7, 372};  // the draw's mark
}

void TRegressionAnalyzer::Paint(Canvas& dc, Rect) {
  const RegressionFigures& f = ComputeRegressionFigures(TestedNumber);
  PaintPanelAndHitMarks(dc, f);

  SetBkColor(dc, LightGrey);

  SetTextColor(dc, Maroon);
  DrawText(dc, 230, 375, "Frequency and Regression Chart");
  SetTextColor(dc, Navy);
  DrawText(dc, 10, 3, "Tested Draws");
  DrawText(dc, 7, 375, "<-312 Draws Back");
  DrawText(dc, 570, 375, "Present->");
  DrawText(dc, 484, 3, "Tested Number:");

  // The 312 ticks stand on every other column of rows 368 .. 370 (x = 2i + 6), on nothing but
  // the panel's grey: three rows of navy and grey, each written once.
  std::array<Colour, 623> tickRow;
  for (std::size_t x = 0; x < tickRow.size(); ++x) tickRow[x] = x % 2 == 0 ? Navy : LightGrey;
  FillWithRow(dc, {8, 368, 631, 371}, tickRow);

  SetTextColor(dc, Yellow);
  TextOut(dc, 610, 3, f.testedNumberText, 2);

  // Later windows over earlier ones, every line over the hit marks.
  for (int w = 1; w <= 5; ++w) {
    const RegressionRow& row = f.rows[static_cast<std::size_t>(w)];
    const Colour colour = WindowColours[static_cast<std::size_t>(w)];
    const int y = row.textY;
    SetTextColor(dc, colour);
    DrawText(dc, 10, y, row.label);
    DrawText(dc, 280, y, "Cor=");
    TextOut(dc, 315, y, row.corText, 8);
    TextOut(dc, 370, y, row.squareText, 9);
    DrawText(dc, 125, y, "Reg.Factor=");
    TextOut(dc, 210, y, row.slopeText, 7);
    DrawText(dc, 465, y, "Freq=");
    TextOut(dc, 510, y, row.freqText, 6);
    DrawText(dc, 570, y, "{19.23%}");
    DrawLine(dc, row.lineX0, row.lineY0, row.lineX1, row.lineY1, PS_SOLID, 3, colour);
  }
}

void InstallRegressionAnalyzer() {
  RegisterScreen({.state = ss_RegressionAnalyzer,
                  .button = 1001,
                  .place = {"Regression Analyses", 30, 285, 229, 35},
                  .title = "Regression Analyzer",
                  .menu = "menu2",
                  .help = 110,
                  .mainHelp = 110,
                  .factory = FactoryOf<TRegressionAnalyzer>()});
}
