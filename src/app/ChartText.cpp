// Chart texts shared by the screens.
#include "app/ChartText.h"

#include <string>

#include "canvas/TextFormat.h"

// Both functions end in TextOut with an explicit character count; the label relies on NumberField
// returning two characters, tens first.
void DrawText(Canvas& dc, int x, int y, std::string_view text) {
  TextOut(dc, x, y, text, static_cast<int>(text.size()));
}

void DrawNumberLabel(Canvas& dc, int n) {
  const std::string label = NumberField(n, 2);
  TextOut(dc, 22 * n + 35, 360, label.substr(0, 1), 1);
  TextOut(dc, 22 * n + 35, 376, label.substr(1, 1), 1);
}
