// Upright number labels, shared by the charts that have one column per number.
#include "app/NumberLabels.h"

#include <string>

#include "canvas/TextFormat.h"

void DrawNumberLabel(Canvas& dc, int n) {
  const std::string label = NumberField(n, 2);
  TextOut(dc, 22 * n + 35, 360, label.substr(0, 1), 1);
  TextOut(dc, 22 * n + 35, 376, label.substr(1, 1), 1);
}
