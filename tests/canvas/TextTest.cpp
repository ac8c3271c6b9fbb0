// Opaque text output: cells of glyph width x 16, background first, exact character counts.
#include <gtest/gtest.h>

#include <string>

#include "Pixels.h"
#include "canvas/Canvas.h"
#include "canvas/Font.h"
#include "support/Golden.h"

namespace {

// Draws text on a surface filled with a sentinel colour, then compares it with an untouched copy,
// so the set of changed pixels shows exactly which cells a call painted. The fixture's canvas
// writes to `surface` while `blank` stays as the reference; assigning `blank` back to `surface`
// starts a new drawing within one test. Expected areas are built from glyph widths and the cell
// height, and a golden picture covers the shapes of the characters themselves.
class TextTest : public ::testing::Test {
 protected:
  Surface surface{638, 440, Sentinel};
  // The sentinel must differ from both text colours set below, or a painted pixel would count as
  // unchanged.
  const Surface blank{638, 440, Sentinel};
  Canvas canvas{surface};

  void SetUp() override {
    SetTextColor(canvas, Maroon);
    SetBkColor(canvas, LightGrey);
  }
};

TEST_F(TextTest, CountTwoVersusCountFourOfSpaceSevenSpaceSpace) {
  const int x = 100, y = 50;
  const int after7 = x + GlyphFor(' ').width + GlyphFor('7').width;
  // The two cells behind the 7: count 2 must leave them untouched, count 4 must fill them with
  // background although a space has no ink.
  const Rect tail{after7, y, after7 + 2 * GlyphFor(' ').width, y + FontCellHeight};

  TextOut(canvas, x, y, " 7  ", 2);
  EXPECT_EQ(Changed(blank, surface), RectPixels({x, y, after7, y + FontCellHeight}));
  EXPECT_FALSE(OfColour(surface, Maroon).empty());  // the 7 itself

  surface = blank;
  TextOut(canvas, x, y, " 7  ", 4);
  EXPECT_EQ(Changed(blank, surface), RectPixels({x, y, tail.right, tail.bottom}));
  for (const auto& p : RectPixels(tail)) EXPECT_EQ(surface.At(p.first, p.second), LightGrey);
}

TEST_F(TextTest, CellsAreGlyphPixelsInTextColourOnTheBackground) {
  const std::string text = "Reg.Factor=";
  const int x = 125, y = 19;
  TextOut(canvas, x, y, text, static_cast<int>(text.size()));
  int left = x;
  for (char c : text) {
    const Glyph& g = GlyphFor(c);
    for (int row = 0; row < FontCellHeight; ++row)
      for (int col = 0; col < g.width; ++col) {
        // Column 0 is the top bit of the 16-bit row: column 0 shifts by 15, column 7 by 8.
        const bool ink = (g.rows[row] >> (15 - col)) & 1;
        ASSERT_EQ(surface.At(left + col, y + row), ink ? Maroon : LightGrey)
            << "'" << c << "' at " << col << "," << row;
      }
    left += g.width;
  }
  EXPECT_EQ(left - x, TextWidth(text));
  EXPECT_EQ(Changed(blank, surface), RectPixels({x, y, left, y + FontCellHeight}));
}

// Holds where digits meet digits and spaces meet spaces: digits share one width, a space is
// narrower.
TEST_F(TextTest, TextOverAnOlderTextOfTheSameLayoutReplacesIt) {
  const char* pairs[][2] = {{"Past  312  Draws", "Past  156  Draws"}, {" 45", " 78"}, {"12", "97"}};
  for (const auto& pair : pairs) {
    surface = blank;
    const int n = static_cast<int>(std::string(pair[1]).size());
    TextOut(canvas, 10, 10, pair[1], n);
    // The reference is the new text drawn on a clean surface; any ink left from the older text
    // would show as a difference.
    const Surface fresh = surface;
    surface = blank;
    TextOut(canvas, 10, 10, pair[0], n);
    TextOut(canvas, 10, 10, pair[1], n);
    EXPECT_TRUE(Changed(fresh, surface).empty()) << pair[1] << " over " << pair[0];
  }
}

TEST_F(TextTest, CountsOfNothingDrawNothing) {
  TextOut(canvas, 10, 10, "abc", 0);
  // A negative count must not be taken as "up to the end of the string".
  TextOut(canvas, 10, 10, "abc", -3);
  TextOut(canvas, 10, 10, "", 0);
  EXPECT_TRUE(Changed(blank, surface).empty());
}

TEST_F(TextTest, TextDoesNotMoveTheCurrentPosition) {
  MoveTo(canvas, 3, 4);
  TextOut(canvas, 100, 100, "Exit", 4);
  EXPECT_EQ(canvas.position, (Point{3, 4}));
}

TEST_F(TextTest, VerticalLabelsStackSixteenPixelsApart) {
  // A number label written tens above units, as the bar charts do.
  TextOut(canvas, 255, 360, "1", 1);
  TextOut(canvas, 255, 376, "0", 1);
  const PixelSet cells = Changed(blank, surface);
  EXPECT_EQ(cells, RectPixels({255, 360, 263, 392}));  // two 8 x 16 cells, no overlap, no gap
}

// Pins every glyph and the text path together: any change to the font shows here.
TEST(FontGolden, CharacterSetSample) {
  // Uses its own surface, already in the background colour, so the picture holds no sentinel
  // pixels.
  Surface s(400, 96, LightGrey);
  Canvas c(s);
  SetBkColor(c, LightGrey);
  std::string rows[3];
  // Codes 32 to 126 fall into rows of 32, 32 and 31 characters: '@' is 64, and (64 - 32) / 32 puts
  // it first in row 1.
  for (int ch = 32; ch < 127; ++ch) rows[(ch - 32) / 32] += static_cast<char>(ch);
  for (int i = 0; i < 3; ++i) TextOut(c, 4, 4 + 16 * i, rows[i], static_cast<int>(rows[i].size()));
  SetTextColor(c, Navy);
  TextOut(c, 4, 56, "Use Left Mouse Button to Select or", 34);
  SetTextColor(c, Red);
  TextOut(c, 4, 74, "Reg.Factor=  27.07  Cor=  0.5203", 32);
  EXPECT_GOLDEN(s, "canvas_font");
}

}  // namespace
