// Figures of the Random Numbers Generator: the five panels, their colours and the block digits.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "canvas/Colour.h"
#include "canvas/Surface.h"

// Which of the three columns of a glyph row are filled (left, middle, right), by row pattern.
inline constexpr std::array<std::array<bool, 3>, 7> GlyphRows = {{
    {false, false, true},  // 0
    {false, true, false},  // 1
    {false, true, true},   // 2
    {true, false, false},  // 3
    {true, false, true},   // 4
    {true, true, false},   // 5
    {true, true, true},    // 6
}};

// The row pattern of each of the seven rows of a digit's glyph, top row first.
inline constexpr std::array<std::array<int, 7>, 10> DigitGlyphs = {{
    {6, 4, 4, 4, 4, 4, 6},  // 0
    {1, 1, 1, 1, 1, 1, 1},  // 1
    {6, 4, 0, 1, 3, 3, 6},  // 2
    {6, 4, 0, 2, 0, 4, 6},  // 3
    {3, 4, 4, 6, 0, 0, 0},  // 4
    {6, 3, 3, 6, 0, 4, 6},  // 5
    {6, 4, 3, 3, 6, 4, 6},  // 6
    {6, 0, 0, 1, 1, 3, 3},  // 7
    {6, 4, 6, 1, 6, 4, 6},  // 8
    {6, 4, 6, 0, 0, 4, 6},  // 9
}};

struct PanelColour {
  Colour border;
  Colour digits;
};

// By slot 0..4.
inline constexpr std::array<PanelColour, 5> PanelColours = {{
    {Yellow, Blue},
    {Green, Red},
    {Cyan, Magenta},
    {Magenta, Yellow},
    {Red, Green},
}};

// The panels alternate between an upper row (slots 0, 2, 4) and a lower one (slots 1, 3).
inline constexpr int PanelOffset(int slot) {
  return slot % 2 == 0 ? 0 : 198;
}

// The blocks that draw number (1..26) in the panel of slot (0..4), each a filled 10 x 20
// rectangle in client pixels: row by row, column by column, the tens glyph's block before the
// units glyph's. A number below 10 has no tens glyph.
std::vector<Rect> GlyphBlocks(int slot, int number);

// One slot's panel: a 5-px panel in the border colour, the number's blocks in the digits colour.
struct RandomNumbersPanel {
  int number;                // the slot's number of the ascending set
  Rect panel;                // (18 + 120i, 10 + b)-(140 + 120i, 180 + b), b = PanelOffset(i)
  PanelColour colour;        // PanelColours[i]
  std::vector<Rect> blocks;  // GlyphBlocks(i, number)
};

struct RandomNumbersFigures {
  std::array<std::uint8_t, 5> shown;         // the set in ascending order, as the screen keeps it
  std::array<RandomNumbersPanel, 5> panels;  // by slot 0..4
};

// Everything one paint of the Random Numbers Generator shows for a set of five numbers.
RandomNumbersFigures ComputeRandomNumbersFigures(const std::array<std::uint8_t, 5>& numbers);
