// Chart texts shared by the screens.
#include "app/ChartText.h"

#include <string>

#include "canvas/TextFormat.h"

// Both functions end in TextOut with an explicit character count; the label relies on NumberField
// returning two characters, tens first.
void DrawText(Canvas& dc, int x, int y, std::string_view text) {
  TextOut(dc, x, y, text, static_cast<int>(text.size()));
}

void DrawNumberChartAxes(Canvas& dc) {
  SetBkColor(dc, LightGrey);
  DrawPanel(dc, 1, 1, 637, 439, 3, Red);
  DrawLine(dc, 38, 357, 630, 357, PS_SOLID, 3, DarkGreen);
  // Each number label stands upright: tens (or a space) above units.
  SetTextColor(dc, Yellow);
  for (int n = 1; n <= 26; ++n) DrawNumberLabel(dc, n);
  DrawLine(dc, 40, 5, 40, 356, PS_SOLID, 3, DarkGreen);
}

void DrawNumberLabel(Canvas& dc, int n) {
  const std::string label = NumberField(n, 2);
  TextOut(dc, 22 * n + 35, 360, label.substr(0, 1), 1);
  TextOut(dc, 22 * n + 35, 376, label.substr(1, 1), 1);
}
