// Shared readout texts: counts and a recent draw with its number.
#include "app/Readouts.h"

#include <algorithm>
#include <array>

#include "history/DrawHistory.h"

std::string TimesText(int count) {
  return std::to_string(count) + (count == 1 ? " time" : " times");
}

std::string DrawReadout(int recentRow) {
  if (recentRow < 1 || recentRow > RingDrawSlots) return {};
  const int number = TotalDraws - RingDrawSlots + recentRow;  // 1-based draw number
  if (number < 1) return {};
  std::array<int, 5> n{};
  for (std::size_t k = 0; k < 5; ++k) n[k] = RecentDraws[static_cast<std::size_t>(recentRow)][k + 1];
  std::sort(n.begin(), n.end());
  std::string text = "Draw " + std::to_string(number) + ":";
  for (int v : n) text += " " + std::to_string(v);
  return text;
}
