// The bitmap font's measurements that the screens' fixed text positions rely on.
#include <gtest/gtest.h>

#include <string>

#include "canvas/Font.h"

namespace {

int InkBottom(char c) {
  const Glyph& g = GlyphFor(c);
  for (int row = FontCellHeight - 1; row >= 0; --row)
    if (g.rows[row] != 0) return row;
  return -1;
}

TEST(Font, DigitsAreAllEightPixelsWide) {
  for (char c = '0'; c <= '9'; ++c) EXPECT_EQ(GlyphFor(c).width, 8) << c;
}

struct FitCase {
  const char* text;
  int room;  // pixels up to the next text on the screen, or up to the frame line
};

TEST(Font, ScreenTextsFitTheirRoom) {
  const FitCase cases[] = {
      {"Reg.Factor=", 85},
      {"  0.5203", 55},
      {" -0.5203", 55},
      {"100", 25},
      {"Use Left Mouse Button to Select or", 288},
      {"Numbers Should be First Deselected.", 296},
      // Up to the 3-pixel client frame at x 635: Regression Analyzer and Patterns at x 570, the
      // trend scale's widest label at x 613, the skip table's tested number at x 610.
      {"Present->", 65},
      {"+ 9", 22},
      {"12  ", 25},
  };
  for (const auto& c : cases) EXPECT_LE(TextWidth(c.text), c.room) << '"' << c.text << '"';
}

TEST(Font, TwoSpacesAreAsWideAsOneDigit) {
  // The menus pad a missing digit with two spaces ("  8" above "10").
  EXPECT_EQ(2 * GlyphFor(' ').width, GlyphFor('0').width);
  EXPECT_EQ(TextWidth("  8"), TextWidth("10"));
  EXPECT_EQ(TextWidth("Past   78"), TextWidth("Past 312"));
}

TEST(Font, EveryGlyphFitsOneColumnAndKeepsItsInkInsideItsCell) {
  for (int code = 32; code < 127; ++code) {
    const char c = static_cast<char>(code);
    const Glyph& g = GlyphFor(c);
    EXPECT_GT(g.width, 0) << c;
    EXPECT_LE(g.width, 16) << c;  // a row holds 16 pixels, well inside a 22-pixel column
    const auto outside = static_cast<std::uint16_t>(g.width >= 16 ? 0 : 0xFFFFu >> g.width);
    bool ink = false;
    for (int row = 0; row < FontCellHeight; ++row) {
      EXPECT_EQ(g.rows[row] & outside, 0) << "'" << c << "' row " << row;
      ink = ink || g.rows[row] != 0;
    }
    EXPECT_EQ(ink, c != ' ') << "'" << c << "'";
  }
}

TEST(Font, OneBaselineForAllCharacters) {
  const int baseline = InkBottom('H');
  for (char c : std::string("0123456789ABEHLMNRZabcdehkmnrsxz.!"))
    EXPECT_EQ(InkBottom(c), baseline) << c;
  for (char c : std::string("gjpqy")) {
    EXPECT_GT(InkBottom(c), baseline) << c;
    EXPECT_LT(InkBottom(c), FontCellHeight) << c;
  }
}

TEST(Font, CharactersOutsideTheTableDrawAsQuestionMarks) {
  for (char c : {'\0', '\t', '\x7f', '\xe9'}) EXPECT_EQ(&GlyphFor(c), &GlyphFor('?')) << int(c);
  EXPECT_NE(&GlyphFor('A'), &GlyphFor('?'));
}

TEST(Font, TextWidthCountsOnlyTheFirstCharacters) {
  const int w7 = GlyphFor('7').width, wSpace = GlyphFor(' ').width;
  EXPECT_EQ(TextWidth(" 7  "), 3 * wSpace + w7);
  EXPECT_EQ(TextWidth(" 7  ", 2), wSpace + w7);
  EXPECT_EQ(TextWidth(" 7  ", 0), 0);
  EXPECT_EQ(TextWidth(" 7  ", -1), 0);
  EXPECT_EQ(TextWidth(" 7  ", 9), TextWidth(" 7  "));
}

}  // namespace
