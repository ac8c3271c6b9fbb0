// Shared readout texts: counts and a recent draw with its number.
#include "app/Readouts.h"

#include <algorithm>
#include <array>

#include "history/DrawHistory.h"

std::string TimesText(int count) {
  return std::to_string(count) + (count == 1 ? " time" : " times");
}

// Row 1 is the oldest draw of the ring. With 1340 draws and 312 slots, row 1 gives index 1028,
// shown as "Draw 1029"; with 300 draws, rows 1 to 12 give negative indexes and an empty text.
std::string DrawReadout(int recentRow) {
  if (recentRow < 1 || recentRow > RingDrawSlots) return {};
  return ArchiveDrawReadout(TotalDraws - RingDrawSlots + recentRow - 1);
}

std::string ArchiveDrawReadout(int index) {
  if (index < 0 || index >= TotalDraws) return {};
  std::array<int, 5> n{};
  for (std::size_t k = 0; k < 5; ++k)
    n[k] = ArchiveTable[static_cast<std::size_t>(index) * DrawBytes + k];
  std::sort(n.begin(), n.end());
  std::string text = "Draw " + std::to_string(index + 1) + ":";
  for (int v : n) text += " " + std::to_string(v);
  return text;
}

Rect BarColumnRect(int number) {
  if (number < 1 || number > 26) return {};
  return {22 * number + 28, 5, 22 * number + 50, 358};
}

// Inverts BarColumnRect: x 50 to 71 gives 1, 72 gives 2, and 622 would give 27 and so returns 0.
int BarNumberAt(int x) {
  if (x < 22 + 28) return 0;
  const int n = (x - 28) / 22;
  return n <= 26 ? n : 0;
}
