// The Random Numbers Generator: glyph blocks, the painted panels and digits, 1019, Exit, golden.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "analyses/RandomNumbersAnalysis.h"
#include "app/RandomNumbers.h"
#include "canvas/Canvas.h"
#include "framework/Button.h"
#include "support/Golden.h"
#include "support/ProgramFixture.h"

namespace {

// The digits as they should look, drawn by hand: '#' a filled block, top row first.
const std::array<std::array<const char*, 7>, 10> DigitPictures = {{
    {"###", "#.#", "#.#", "#.#", "#.#", "#.#", "###"},  // 0
    {".#.", ".#.", ".#.", ".#.", ".#.", ".#.", ".#."},  // 1
    {"###", "#.#", "..#", ".#.", "#..", "#..", "###"},  // 2
    {"###", "#.#", "..#", ".##", "..#", "#.#", "###"},  // 3
    {"#..", "#.#", "#.#", "###", "..#", "..#", "..#"},  // 4
    {"###", "#..", "#..", "###", "..#", "#.#", "###"},  // 5
    {"###", "#.#", "#..", "#..", "###", "#.#", "###"},  // 6
    {"###", "..#", "..#", ".#.", ".#.", "#..", "#.."},  // 7
    {"###", "#.#", "###", ".#.", "###", "#.#", "###"},  // 8
    {"###", "#.#", "###", "..#", "..#", "#.#", "###"},  // 9
}};

using Picture = std::array<std::string, 7>;

Picture PictureOf(int digit) {
  Picture p;
  for (int r = 0; r < 7; ++r) p[r] = DigitPictures[digit][r];
  return p;
}

// The picture a set of blocks makes in a glyph whose column 0 is centred on x = left + 1.
Picture PictureFromBlocks(const std::vector<Rect>& blocks, int left, int b) {
  Picture p;
  p.fill("...");
  for (const Rect& block : blocks)
    for (int r = 0; r < 7; ++r)
      for (int k = 0; k < 3; ++k)
        if (block == Rect{left + 10 * k, 19 * r + b + 28, left + 10 * k + 10, 19 * r + b + 48})
          p[r][k] = '#';
  return p;
}

// Glyph x: the tens glyph's column 0 starts at 120i + 44, the units glyph's at 120i + 87.
int TensLeft(int slot) {
  return 120 * slot + 44;
}
int UnitsLeft(int slot) {
  return 120 * slot + 87;
}

TEST(GlyphBlocks, DrawTheDigitsOfTheNumberInTheirHalvesOfThePanel) {
  struct Case {
    int slot, number, tens, units;  // tens -1: none
  };
  const Case cases[] = {{0, 7, -1, 7}, {1, 10, 1, 0}, {4, 26, 2, 6}, {2, 1, -1, 1}, {3, 19, 1, 9},
                        {0, 3, -1, 3}, {1, 24, 2, 4}, {2, 8, -1, 8}, {3, 15, 1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << " number " << c.number);
    const std::vector<Rect> blocks = GlyphBlocks(c.slot, c.number);
    const int b = c.slot % 2 == 0 ? 0 : 198;
    std::vector<Rect> tensBlocks, unitsBlocks;
    for (const Rect& block : blocks) {
      EXPECT_EQ(block.Width(), 10);
      EXPECT_EQ(block.Height(), 20);
      // Inside the glyph spans: x 120i+44..73 or 120i+87..116, y b+28..b+161.
      EXPECT_GE(block.top, b + 28);
      EXPECT_LE(block.bottom, b + 162);
      if (block.left >= UnitsLeft(c.slot) && block.right <= UnitsLeft(c.slot) + 30)
        unitsBlocks.push_back(block);
      else if (block.left >= TensLeft(c.slot) && block.right <= TensLeft(c.slot) + 30)
        tensBlocks.push_back(block);
      else
        ADD_FAILURE() << "block outside both glyphs at x " << block.left;
    }
    EXPECT_EQ(PictureFromBlocks(unitsBlocks, UnitsLeft(c.slot), b), PictureOf(c.units));
    if (c.tens < 0)
      EXPECT_TRUE(tensBlocks.empty()) << "a number below 10 leaves the left half empty";
    else
      EXPECT_EQ(PictureFromBlocks(tensBlocks, TensLeft(c.slot), b), PictureOf(c.tens));
  }
}

TEST(GlyphBlocks, StandAtTheirPixelPositions) {
  // 10 in slot 1 (lower row): the 1's top block and the 0's top-left and bottom-right blocks.
  const std::vector<Rect> ten = GlyphBlocks(1, 10);
  const std::set<std::tuple<int, int, int, int>> got = [&] {
    std::set<std::tuple<int, int, int, int>> s;
    for (const Rect& r : ten) s.insert({r.left, r.top, r.right, r.bottom});
    return s;
  }();
  EXPECT_TRUE(got.count({174, 226, 184, 246}));
  EXPECT_TRUE(got.count({207, 226, 217, 246}));
  EXPECT_TRUE(got.count({227, 340, 237, 360}));
  EXPECT_EQ(ten.size(), 7u + 16u);
  // 7 in slot 0: the top row's left block and the last row's left block.
  const std::vector<Rect> seven = GlyphBlocks(0, 7);
  ASSERT_EQ(seven.size(), 9u);
  EXPECT_EQ(seven.front(), (Rect{87, 28, 97, 48}));
  EXPECT_EQ(seven.back(), (Rect{87, 142, 97, 162}));
}

// The whole program with the Random Numbers Generator open.
class RandomNumbersGeneratorTest : public ProgramTest {
 protected:
  void Open() {
    Press(1009);
    ASSERT_EQ(ScreenState, ss_RandomNumbersGenerator);
  }

  // The glyph read back from the top window's client pixels: the centre of each block cell.
  Picture ReadGlyph(const Surface& client, int left, int b, Colour digits) {
    Picture p;
    p.fill("...");
    for (int r = 0; r < 7; ++r)
      for (int k = 0; k < 3; ++k) {
        const Colour c = client.At(left + 10 * k + 4, 19 * r + b + 37);
        if (c == digits)
          p[r][k] = '#';
        else if (c != LightGrey)
          p[r][k] = '?';
      }
    return p;
  }

  // Every panel shows its slot's number of the sorted set.
  void ExpectShows(const std::array<int, 5>& sorted) {
    const Surface client = Client();
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(testing::Message() << "slot " << i << " number " << sorted[i]);
      const int b = PanelOffset(i);
      const Colour digits = PanelColours[i].digits;
      EXPECT_EQ(ReadGlyph(client, UnitsLeft(i), b, digits), PictureOf(sorted[i] % 10));
      if (sorted[i] >= 10) {
        EXPECT_EQ(ReadGlyph(client, TensLeft(i), b, digits), PictureOf(sorted[i] / 10));
      } else {
        for (int y = b + 28; y < b + 162; ++y)
          for (int x = TensLeft(i); x < TensLeft(i) + 30; ++x)
            ASSERT_EQ(client.At(x, y), LightGrey) << x << "," << y;
      }
    }
  }

  static std::array<int, 5> Sorted(std::array<int, 5> set) {
    std::sort(set.begin(), set.end());
    return set;
  }
  static std::array<int, 5> Current() {
    return {RandomNumbers[0], RandomNumbers[1], RandomNumbers[2], RandomNumbers[3],
            RandomNumbers[4]};
  }
  static void SetNumbers(const std::array<int, 5>& set) {
    for (int i = 0; i < 5; ++i) RandomNumbers[i] = static_cast<std::uint8_t>(set[i]);
  }
};

TEST_F(RandomNumbersGeneratorTest, OpensWithItsButtonsMenuAndState) {
  DrawsToTest = 4;
  Open();
  TWindow* screen = desktop().TopWindow();
  ASSERT_NE(screen, desktop().MainWindow());
  EXPECT_EQ(desktop().Title(), "Random Numbers Generator");
  EXPECT_EQ(DrawsToTest, 4) << "this screen leaves the test window alone";
  const auto& buttons = screen->Buttons();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0]->Id(), 1019);
  EXPECT_EQ(buttons[0]->Caption(), "Generate New Random Numbers");
  EXPECT_EQ(buttons[0]->Bounds(), (Rect{7, 386, 417, 424}));
  EXPECT_EQ(buttons[1]->Id(), 1013);
  EXPECT_EQ(buttons[1]->Caption(), "Exit");
  EXPECT_EQ(buttons[1]->Bounds(), (Rect{417, 386, 632, 424}));
  EXPECT_EQ(screen->Attr.Style, WS_POPUP | WS_VISIBLE | WS_CAPTION);
  ASSERT_NE(screen->Attr.Menu, nullptr);
  ASSERT_EQ(screen->Attr.Menu->items.size(), 1u);
  EXPECT_EQ(screen->Attr.Menu->items[0].text, "Help");
  ASSERT_EQ(screen->Attr.Menu->items[0].items.size(), 1u);
  EXPECT_EQ(screen->Attr.Menu->items[0].items[0].id, 118);
  EXPECT_EQ(screen->Attr.Menu->items[0].items[0].text, "Random Number Generator Help");
}

TEST_F(RandomNumbersGeneratorTest, FirstPaintShowsTheStartUpSetSortedAscending) {
  const std::array<int, 5> picked = Current();
  ASSERT_FALSE(std::is_sorted(picked.begin(), picked.end()))
      << "the fixed clock should pick an unsorted set for this test to mean something";
  Open();
  EXPECT_EQ(Current(), Sorted(picked)) << "the paint sorts the set in place";
  ExpectShows(Sorted(picked));
}

TEST_F(RandomNumbersGeneratorTest, NumbersBelowTenTwoDigitNumbersAndTheirColours) {
  const std::array<std::array<int, 5>, 3> sets = {{
      {26, 7, 19, 10, 15},
      {24, 13, 8, 4, 3},
      {1, 2, 6, 12, 22},
  }};
  for (const auto& set : sets) {
    SCOPED_TRACE(testing::Message()
                 << set[0] << " " << set[1] << " " << set[2] << " " << set[3] << " " << set[4]);
    SetNumbers(set);
    Open();
    ExpectShows(Sorted(set));
    Press(1013);
  }
}

TEST_F(RandomNumbersGeneratorTest, ABlockFillsExactlyItsExtent) {
  // 7 in slot 0: its top-left block (X = 90) has no block above, below or to its left.
  SetNumbers({7, 10, 15, 19, 26});
  Open();
  const Surface client = Client();
  const int X = 90, r = 0, b = 0;
  for (int y = 19 * r + b + 27; y <= 19 * r + b + 48; ++y)
    for (int x = X - 4; x <= X + 6; ++x) {
      const bool inside = x >= X - 3 && y >= 19 * r + b + 28 && y <= 19 * r + b + 47;
      EXPECT_EQ(client.At(x, y), inside ? Blue : LightGrey) << x << "," << y;
    }
  // Its right neighbour (the middle column) starts at once: the stroke is unbroken.
  EXPECT_EQ(client.At(X + 7, 30), Blue);
}

TEST_F(RandomNumbersGeneratorTest, PanelsAndFrame) {
  SetNumbers({7, 10, 15, 19, 26});
  Open();
  const Surface client = Client();
  // The magenta frame around the client area, 3 pixels wide around (1,1)-(636,438).
  for (const Point p :
       {Point{0, 0}, Point{1, 200}, Point{2, 438}, Point{637, 100}, Point{300, 439}})
    EXPECT_EQ(client.At(p.x, p.y), Magenta) << p.x << "," << p.y;
  EXPECT_EQ(client.At(3, 200), LightGrey);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(testing::Message() << "slot " << i);
    const int b = PanelOffset(i), left = 18 + 120 * i;
    // The 5-pixel border centred on the outline, a LightGrey inside.
    EXPECT_EQ(client.At(left, 90 + b), PanelColours[i].border);
    EXPECT_EQ(client.At(left + 2, 90 + b), PanelColours[i].border);
    EXPECT_EQ(client.At(left + 3, 90 + b), LightGrey);
    EXPECT_EQ(client.At(left + 60, 10 + b), PanelColours[i].border);
    EXPECT_EQ(client.At(left + 60, 179 + b), PanelColours[i].border);
    // The other row is not touched by this panel.
    EXPECT_EQ(client.At(left + 60, (b == 0 ? 198 : 0) + 100), LightGrey);
  }
}

TEST_F(RandomNumbersGeneratorTest, GenerateGivesANewSetAndRepaintsIt) {
  Open();
  const std::array<int, 5> before = Current();
  const int objects = LiveGdiObjects();
  SetTimeOfDayClock([] { return std::int64_t{12'345'678}; });
  Press(1019);
  const std::array<int, 5> after = Current();
  EXPECT_NE(Sorted(after), before);
  EXPECT_TRUE(std::is_sorted(after.begin(), after.end())) << "the repaint has run and sorted it";
  ExpectShows(after);
  EXPECT_EQ(LiveGdiObjects(), objects) << "the paint deletes the pens it makes";
  EXPECT_EQ(ScreenState, ss_RandomNumbersGenerator);

  // The same reading again gives the same set.
  Press(1019);
  EXPECT_EQ(Current(), after);
}

TEST_F(RandomNumbersGeneratorTest, ExitReturnsToTheMainWindowAndTheSetIsKept) {
  Open();
  const std::array<int, 5> shown = Current();
  Press(1013);
  EXPECT_EQ(ScreenState, ss_MainWindow);
  EXPECT_EQ(desktop().TopWindow(), desktop().MainWindow());
  EXPECT_EQ(desktop().Title(), "Quintara Lottery Analyzer");
  Open();
  EXPECT_EQ(Current(), shown);
  ExpectShows(shown);
}

TEST_F(RandomNumbersGeneratorTest, Golden) {
  Open();
  EXPECT_GOLDEN(Frame(), "analyses_random_numbers_generator");
}

}  // namespace
