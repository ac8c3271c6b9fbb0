// The Random Numbers Generator's figures: the ascending set and each panel's blocks.
#include "analyses/RandomNumbersAnalysis.h"

#include <algorithm>

namespace {

// The blocks of one digit's glyph whose column k stands at x = left + 10k.
void AddGlyphRow(std::vector<Rect>& blocks, int digit, int row, int column, int left, int b) {
  // Digit 7, row 3 has pattern 1, so only the middle column gets a block.
  if (!GlyphRows[DigitGlyphs[digit][row]][column]) return;
  const int x = left + 10 * column;
  // Rows are 19 pixels apart but blocks 20 high, so stacked blocks overlap by one pixel and leave
  // no gap.
  const int y = 19 * (row + 2) + b;
  blocks.push_back({x - 3, y - 10, x + 7, y + 10});
}

}  // namespace

std::vector<Rect> GlyphBlocks(int slot, int number) {
  // Keeps numbers below 10 free of a leading zero; they still stand in the units place. 10 gives
  // glyphs 1 and 0.
  const bool hasTens = number >= 10;
  const int tens = number / 10;
  const int units = hasTens ? number % 10 : number;
  const int b = PanelOffset(slot);
  std::vector<Rect> blocks;
  for (int r = 0; r < 7; ++r) {
    for (int k = 0; k < 3; ++k) {
      if (hasTens) AddGlyphRow(blocks, tens, r, k, 120 * slot + 47, b);
      AddGlyphRow(blocks, units, r, k, 120 * slot + 90, b);
    }
  }
  return blocks;
}

RandomNumbersFigures ComputeRandomNumbersFigures(const std::array<std::uint8_t, 5>& numbers) {
  RandomNumbersFigures f{};
  f.shown = numbers;
  // Sorts the copy, since the input is const: {9, 3, 26, 14, 7} puts 3 in slot 0 and 26 in slot 4.
  std::sort(f.shown.begin(), f.shown.end());
  for (int i = 0; i < 5; ++i) {
    RandomNumbersPanel& p = f.panels[static_cast<std::size_t>(i)];
    const int b = PanelOffset(i);
    p.number = f.shown[static_cast<std::size_t>(i)];
    p.panel = {18 + 120 * i, 10 + b, 140 + 120 * i, 180 + b};
    p.colour = PanelColours[static_cast<std::size_t>(i)];
    p.blocks = GlyphBlocks(i, p.number);
  }
  return f;
}
