// The Skipping Habit Table through the whole program: grid, cells, headings, immediate redraws.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "CraftedHistory.h"
#include "ImmediateScreenPixels.h"
#include "analyses/SkipAnalysis.h"
#include "analyses/SkippingHabitTable.h"
#include "canvas/Font.h"
#include "canvas/TextFormat.h"
#include "framework/Button.h"
#include "framework/Dialog.h"
#include "framework/HeadlessDriver.h"
#include "history/DrawHistory.h"
#include "support/FrameLines.h"
#include "support/Golden.h"
#include "support/ProgramFixture.h"

namespace {

using screen_pixels::SamePixels;
using screen_pixels::ShowsImage;
using screen_pixels::ShowsText;
using screen_pixels::TextImage;

// A cell's text box: 25 x 16 pixels at (147 + 40j, 70 + 30r).
constexpr int CellWidth = 25;
Rect CellBox(int g) {
  const int r = g / 10, j = g % 10;
  return {147 + 40 * j, 70 + 30 * r, 172 + 40 * j, 86 + 30 * r};
}

// Reads the count a cell shows: 0 for a blank cell, -1 for anything that is neither blank nor a
// count right-aligned in three characters, purple on LightGrey.
class CellReader {
 public:
  CellReader() {
    known_[Key(Surface(CellWidth, FontCellHeight, LightGrey), 0, 0)] = 0;
    for (int n = 1; n <= 999; ++n) {
      Surface box(CellWidth, FontCellHeight, LightGrey);
      box.Blit(TextImage(NumberField(n, 3), Purple), 0, 0);
      known_[Key(box, 0, 0)] = n;
    }
  }
  int Read(const Surface& client, int g) const {
    const Rect b = CellBox(g);
    const auto it = known_.find(Key(client, b.left, b.top));
    return it == known_.end() ? -1 : it->second;
  }

 private:
  static std::vector<std::uint8_t> Key(const Surface& s, int x, int y) {
    std::vector<std::uint8_t> key;
    for (int dy = 0; dy < FontCellHeight; ++dy)
      for (int dx = 0; dx < CellWidth; ++dx) {
        const Colour c = s.At(x + dx, y + dy);
        key.insert(key.end(), {c.r, c.g, c.b});
      }
    return key;
  }
  std::map<std::vector<std::uint8_t>, int> known_;
};

const CellReader& Cells() {
  static const CellReader reader;
  return reader;
}

// The headings as the screen writes them at (240,7), by option.
const char* const Headings[] = {
    "",
    "      Past  312  Draws                  ",
    "      Past  156  Draws                  ",
    "      Past  78  Draws                    ",
    "      Past  39  Draws                    ",
    "      Past  20  Draws                    ",
    "  Draws since April 28, 1993",
};

class SkippingHabitTableScreenTest : public ProgramTest {
 protected:
  void Open() {
    Press(1008);
    ASSERT_EQ(ScreenState, ss_SkippingHabitTable);
  }
  TWindow* Screen() { return desktop().TopWindow(); }

  // Every cell shows the count of the figures for the current selections; cells whose box
  // meets `skip` are not looked at.
  static ::testing::AssertionResult ShowsCells(const Surface& client, Rect skip = {}) {
    const SkipFigures f = ComputeSkipFigures(DrawsToTest, TestedNumber);
    for (int g = 0; g < 100; ++g) {
      if (!Intersect(CellBox(g), skip).Empty()) continue;
      const int shown = Cells().Read(client, g);
      if (shown != f.cells[static_cast<std::size_t>(g)])
        return ::testing::AssertionFailure()
               << "number " << TestedNumber << " option " << DrawsToTest << ": cell " << g
               << " shows " << shown << ", the count is " << f.cells[static_cast<std::size_t>(g)];
    }
    return ::testing::AssertionSuccess();
  }

  // The strip at y 7..22 from x 200 up to "Tested Number:" holds exactly the option's heading
  // (and the count of draws for option 6), nothing of an earlier one.
  static ::testing::AssertionResult ShowsHeading(const Surface& client, int option) {
    Surface strip(486 - 200, FontCellHeight, LightGrey);
    strip.Blit(TextImage("          ", Blue), 0, 0);
    strip.Blit(TextImage(Headings[option], Blue), 40, 0);
    if (option == 6) strip.Blit(TextImage(std::to_string(TotalDraws), Yellow), 0, 0);
    return ShowsImage(client, 200, 7, strip);
  }

  static int AppearancesInTheLast312(int number) {
    int n = 0;
    for (std::size_t r = 1; r <= 312; ++r)
      for (std::size_t k = 1; k <= 5; ++k) n += RecentDraws[r][k] == number ? 1 : 0;
    return n;
  }
};

TEST_F(SkippingHabitTableScreenTest, OpensWithItsButtonsMenuAndState) {
  DrawsToTest = 6;
  TestedNumber = 8;
  Open();
  TWindow* screen = Screen();
  EXPECT_EQ(desktop().Title(), "Skipping Habit Table");
  EXPECT_EQ(DrawsToTest, 1);
  EXPECT_EQ(TestedNumber, 8);
  struct ButtonCase {
    int id;
    const char* caption;
    Rect bounds;
  };
  const ButtonCase buttons[] = {{1015, "Number DN", {7, 394, 215, 424}},
                                {1016, "Number UP", {215, 394, 423, 424}},
                                {1013, "Exit", {423, 394, 632, 424}}};
  ASSERT_EQ(screen->Buttons().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(screen->Buttons()[i]->Id(), buttons[i].id);
    EXPECT_EQ(screen->Buttons()[i]->Caption(), buttons[i].caption);
    EXPECT_EQ(screen->Buttons()[i]->Bounds(), buttons[i].bounds);
  }
  EXPECT_EQ(screen->Attr.Style, WS_POPUP | WS_VISIBLE | WS_CAPTION);
  ASSERT_NE(screen->Attr.Menu, nullptr);
  const auto& bar = screen->Attr.Menu->items;
  ASSERT_EQ(bar.size(), 3u);
  EXPECT_EQ(bar[0].text, "Number to Test");
  EXPECT_EQ(bar[1].text, "Draws to Test");
  EXPECT_EQ(bar[2].text, "Help");
  ASSERT_EQ(bar[2].items.size(), 1u);
  EXPECT_EQ(bar[2].items[0].id, 117);
}

TEST_F(SkippingHabitTableScreenTest, GridHeadingsAndFixedTexts) {
  Open();
  const Surface client = Client();
  for (const Point p : {Point{0, 0}, Point{2, 300}, Point{637, 439}, Point{300, 438}})
    EXPECT_EQ(client.At(p.x, p.y), Red) << p.x << "," << p.y;
  EXPECT_EQ(client.At(3, 300), LightGrey);
  for (int i = 0; i <= 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(ShowsText(client, 40 * i + 156, 40, std::to_string(i), Black));
    if (i == 0) continue;
    EXPECT_TRUE(ShowsText(client, 111, 30 * i + 70, std::to_string(10 * i), Black));
    // Blue rules, 2 pixels: rows 30i + 63..64 from x 102, columns 40i + 139..140 from y 36.
    for (int y : {30 * i + 62, 30 * i + 63, 30 * i + 64, 30 * i + 65})
      EXPECT_EQ(client.At(120, y), y == 30 * i + 63 || y == 30 * i + 64 ? Blue : LightGrey) << y;
    for (int x : {40 * i + 138, 40 * i + 139, 40 * i + 140, 40 * i + 141})
      EXPECT_EQ(client.At(x, 45), x == 40 * i + 139 || x == 40 * i + 140 ? Blue : LightGrey) << x;
  }
  // Row 0 has no heading and no rule above it but the red one under the column headings.
  EXPECT_EQ(screen_pixels::CountColour(client, {102, 66, 136, 90}, Black), 0);
  // The red 5-pixel lines: the outline, the rule under the headings and beside the row numbers.
  for (int y : {30, 34, 60, 64, 361, 365}) EXPECT_EQ(client.At(320, y), Red) << y;
  for (int y : {29, 35, 59, 65, 360, 366}) EXPECT_EQ(client.At(320, y), LightGrey) << y;
  for (int x : {96, 100, 136, 140, 537, 541}) EXPECT_EQ(client.At(x, 200), Red) << x;
  for (int x : {95, 101, 135, 141, 536, 542}) EXPECT_EQ(client.At(x, 200), LightGrey) << x;
  // The blue rules start just right of the red line beside the row headings' left edge.
  EXPECT_EQ(client.At(101, 93), LightGrey);
  EXPECT_EQ(client.At(102, 93), Blue);
  EXPECT_EQ(client.At(536, 93), Blue);
  EXPECT_EQ(client.At(537, 93), Red) << "the right-hand red line is drawn over their ends";
  EXPECT_TRUE(ShowsText(client, 486, 7, "Tested Number:", Navy));
  EXPECT_TRUE(ShowsText(client, 610, 7, " 1  ", Yellow));
  EXPECT_TRUE(ShowsHeading(client, 1));
}

TEST_F(SkippingHabitTableScreenTest, CellsOfNumbersInAndOutOfTheNewestDraws) {
  // The newest draw is 6 7 9 11 15, the one before 5 9 11 18 22.
  struct Case {
    int number;
    bool running;  // a skip still running since the number's last appearance
    int cell;      // a cell that must hold at least one skip
  };
  const Case cases[] = {{7, false, -1}, {9, false, 0}, {11, false, 0},
                        {5, true, 1},   {18, true, 1}, {22, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "number " << c.number);
    TestedNumber = static_cast<std::int16_t>(c.number);
    Open();
    const Surface client = Client();
    EXPECT_TRUE(ShowsCells(client));
    int sum = 0;
    for (int g = 0; g < 100; ++g) sum += Cells().Read(client, g);
    // Every appearance in the last 312 draws ends one skip; the running one adds one more.
    EXPECT_EQ(sum, AppearancesInTheLast312(c.number) + (c.running ? 1 : 0));
    if (c.cell >= 0) {
      EXPECT_GE(Cells().Read(client, c.cell), 1);
    }
    EXPECT_TRUE(ShowsText(client, 610, 7, NumberField(c.number, 2) + "  ", Yellow));
    Press(1013);
  }
}

TEST_F(SkippingHabitTableScreenTest, HeadingsReplaceEachOtherFully) {
  Open();
  // Longer after shorter and back, the count of draws at (200,7) coming and going. The commands
  // are sent as the menu sends them but without opening it: a closing popup would have the
  // strip under it erased and repainted, hiding what the redraw itself leaves behind.
  for (int option : {6, 1, 3, 6, 2, 5, 6, 4, 1}) {
    SCOPED_TRACE(testing::Message() << "option " << option);
    SendMessage(desktop().MainWindow(), WM_COMMAND, 100 + option, 0);
    EXPECT_EQ(DrawsToTest, option);
    EXPECT_FALSE(desktop().HasPendingPaint());
    const Surface client = Client();
    EXPECT_TRUE(ShowsHeading(client, option));
    EXPECT_TRUE(ShowsCells(client));
  }
}

TEST_F(SkippingHabitTableScreenTest, MenuChoicesRedrawAtOnceWithoutInvalidatingTheChartArea) {
  struct Case {
    int item;
    int number, option;  // the selections after the choice
  };
  const Case cases[] = {{606, 6, 1}, {106, 6, 6}, {617, 17, 6}, {103, 17, 3}};
  Open();
  TWindow* screen = Screen();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "item " << c.item);
    const std::array<int, 100> before = ComputeSkipFigures(DrawsToTest, TestedNumber).cells;
    // Without running the loop: only the strips the closed popups uncovered wait for a paint.
    ASSERT_TRUE(Drive(desktop()).ChooseMenuItem(c.item));
    EXPECT_EQ(TestedNumber, c.number);
    EXPECT_EQ(DrawsToTest, c.option);
    const Rect pending = screen->UpdateRect();
    EXPECT_NE(Intersect(pending, ChartArea), ChartArea) << "the chart area was invalidated";
    const Surface& client = *desktop().TopClient();
    EXPECT_TRUE(ShowsCells(client, pending));
    // The test means something only if cells outside the popups changed.
    const std::array<int, 100> after = ComputeSkipFigures(c.option, c.number).cells;
    int changedOutside = 0;
    for (int g = 0; g < 100; ++g) {
      const std::size_t i = static_cast<std::size_t>(g);
      if (Intersect(CellBox(g), pending).Empty() && before[i] != after[i]) ++changedOutside;
    }
    EXPECT_GT(changedOutside, 0);
    EXPECT_TRUE(ShowsText(client, 610, 7, NumberField(c.number, 2) + "  ", Yellow));
    desktop().RunUntilIdle();
    EXPECT_TRUE(ShowsCells(Client()));
    EXPECT_TRUE(ShowsHeading(Client(), c.option));
  }
}

TEST_F(SkippingHabitTableScreenTest, NumberButtonsAndTheCommandRedrawAtOnce) {
  TestedNumber = 26;
  Open();
  const int objects = LiveGdiObjects();
  // Up from 26 wraps to 1, down from 1 to 26; nothing is left to paint afterwards.
  const std::pair<int, int> presses[] = {{1016, 1}, {1016, 2}, {1015, 1}, {1015, 26}, {1015, 25}};
  for (auto [button, number] : presses) {
    SCOPED_TRACE(testing::Message() << "button " << button << " to " << number);
    ASSERT_TRUE(Drive(desktop()).PressButton(button));
    EXPECT_EQ(TestedNumber, number);
    EXPECT_FALSE(desktop().HasPendingPaint());
    EXPECT_TRUE(ShowsCells(*desktop().TopClient()));
    EXPECT_TRUE(ShowsText(*desktop().TopClient(), 610, 7, NumberField(number, 2) + "  ", Yellow));
  }
  TestedNumber = 3;
  DrawsToTest = 6;
  SendMessage(desktop().MainWindow(), WM_COMMAND, cm_RedrawSkipTable, 0);
  EXPECT_FALSE(desktop().HasPendingPaint());
  EXPECT_TRUE(ShowsCells(*desktop().TopClient()));
  EXPECT_TRUE(ShowsHeading(*desktop().TopClient(), 6));
  EXPECT_EQ(LiveGdiObjects(), objects);
}

TEST_F(SkippingHabitTableScreenTest, EmptiedCellsKeepNoPixelsOfTheirOldCount) {
  // Every number in turn, over the 312-draw window and since the first draw: cells that held a
  // count and hold none now must be blank all the way up to the top of their text box.
  Open();
  for (int option : {1, 6}) {
    Choose(100 + option);
    for (int n = 1; n <= 26; ++n) {
      SCOPED_TRACE(testing::Message() << "option " << option << " number " << n);
      Press(1016);
      ASSERT_TRUE(ShowsCells(Client()));
    }
  }
}

TEST_F(SkippingHabitTableScreenTest, ANumberRedrawnInPlaceLooksAsAFullPaintDrawsIt) {
  // "12  " reaches into the red frame at x 635, "7  " does not: the frame must come back whole
  // when a one-digit number replaces a two-digit one, as a full paint shows it.
  struct Step {
    int menuChoice;  // a "Number to Test" command, or 0 for the button
    int button;
  };
  const Step steps[] = {{612, 0}, {607, 0}, {626, 0}, {0, 1016}, {610, 0}, {0, 1015}, {0, 1016}};
  Open();
  for (const Step& s : steps) {
    if (s.menuChoice != 0) Choose(s.menuChoice);
    if (s.button != 0) Press(s.button);
    SCOPED_TRACE(testing::Message() << "TestedNumber " << TestedNumber);
    const Surface shown = *desktop().TopClient();
    InvalidateRect(desktop().TopWindow(), nullptr, true);
    desktop().RunUntilIdle();
    ASSERT_TRUE(SamePixels(*desktop().TopClient(), shown));
  }
}

TEST_F(SkippingHabitTableScreenTest, APaintOverOtherCountsWithoutEraseLooksAsAFullPaint) {
  // The paint blanks the rows of cells itself: without an erase first, the old number's counts
  // must go, and nothing else of the grid may change.
  Open();
  for (int option : {6, 1}) {
    Choose(100 + option);
    for (int n : {26, 1, 12, 7, 19}) {
      SCOPED_TRACE(testing::Message() << "option " << option << " number " << n);
      TestedNumber = static_cast<std::int16_t>(n);
      InvalidateRect(desktop().TopWindow(), nullptr, false);
      desktop().RunUntilIdle();
      const Surface painted = *desktop().TopClient();
      InvalidateRect(desktop().TopWindow(), nullptr, true);
      desktop().RunUntilIdle();
      ASSERT_TRUE(SamePixels(*desktop().TopClient(), painted));
    }
  }
}

TEST_F(SkippingHabitTableScreenTest, ExitKeepsTheSelections) {
  Open();
  Choose(620);
  Choose(106);
  Press(1013);
  EXPECT_EQ(ScreenState, ss_MainWindow);
  EXPECT_EQ(desktop().TopWindow(), desktop().MainWindow());
  EXPECT_EQ(TestedNumber, 20);
  EXPECT_EQ(DrawsToTest, 6);
}

// Reads the purple digits in the strip of cell g between its grid lines (x 141 + 40j up to the
// next line, 16 rows from its text row), wherever they stand in it and however closely set:
// each digit is recognised where its glyph's ink stands exactly. "" for a blank strip, "?" for
// anything else.
std::string ReadCellStrip(const Surface& client, int g) {
  const int r = g / 10, j = g % 10;
  const int left = 141 + 40 * j, right = j == 9 ? 537 : 179 + 40 * j, top = 70 + 30 * r;
  const auto inked = [&](int x, int y) { return client.At(x, top + y) == Purple; };
  for (int x = left; x < right; ++x)
    for (int y = 0; y < FontCellHeight; ++y)
      if (!inked(x, y) && client.At(x, top + y) != LightGrey) return "?";
  std::string text;
  for (int x = left; x < right; ++x) {
    bool any = false;
    for (int y = 0; y < FontCellHeight; ++y) any = any || inked(x, y);
    if (!any) continue;
    char best = 0;
    int bestEnd = 0;
    for (char d = '0'; d <= '9'; ++d) {
      const Glyph& glyph = GlyphFor(d);
      int first = 16, last = -1;
      for (int y = 0; y < FontCellHeight; ++y)
        for (int c = 0; c < glyph.width; ++c)
          if (glyph.rows[y] & (0x8000u >> c)) first = std::min(first, c), last = std::max(last, c);
      const int origin = x - first;
      if (origin + last >= right) continue;
      bool same = true;
      for (int y = 0; y < FontCellHeight && same; ++y)
        for (int c = first; c <= last && same; ++c)
          same = inked(origin + c, y) == ((glyph.rows[y] & (0x8000u >> c)) != 0);
      if (same && origin + last + 1 > bestEnd) best = d, bestEnd = origin + last + 1;
    }
    if (best == 0) return "?";
    text += best;
    x = bestEnd - 1;
  }
  return text;
}

// Counts of 1000 and more, up to the five digits a history of 32767 draws allows, show all their
// digits inside their cell, keep the grid lines whole, and go without a trace when the next
// number's count is shorter. The tested number stands in every period-th draw, so cell
// period - 1 counts total / period; the other number has counts of its own.
TEST_F(SkippingHabitTableScreenTest, CountsOfAThousandOrMoreShowAllTheirDigits) {
  constexpr int Tested = 26;
  struct Case {
    int total, period;
  };
  for (const Case c : {Case{1500, 1}, Case{10000, 10}, Case{12000, 1}, Case{30000, 3}}) {
    SCOPED_TRACE(testing::Message() << c.total << " draws, every " << c.period << "th");
    auto draws = crafted::Background(c.total, Tested);
    for (int i = c.period - 1; i < c.total; i += c.period) crafted::PlaceAt(draws, i, Tested);
    ASSERT_TRUE(LoadHistory(draws));
    TestedNumber = Tested;
    Open();
    Choose(106);
    for (int number : {Tested, 1, Tested}) {
      Choose(600 + number);
      const SkipFigures f = ComputeSkipFigures(6, number);
      if (number == Tested) {
        ASSERT_EQ(f.cells[static_cast<std::size_t>(c.period - 1)], c.total / c.period);
      }
      const Surface& client = Screen()->Client();
      for (int g = 0; g < 100; ++g) {
        const int count = f.cells[static_cast<std::size_t>(g)];
        EXPECT_EQ(ReadCellStrip(client, g), count == 0 ? "" : std::to_string(count))
            << "number " << number << " cell " << g;
      }
      EXPECT_EQ(frame_lines::FaultInFrameLines(client, ScreenState), "") << number;
    }
    Press(1013);
  }
}

TEST_F(SkippingHabitTableScreenTest, Golden) {
  Open();
  EXPECT_GOLDEN(Frame(), "analyses_skipping_habit_table_1");
  Choose(617);
  Choose(106);
  EXPECT_GOLDEN(Frame(), "analyses_skipping_habit_table_17_since_first");
}

}  // namespace
