// Tests of the Enter New Data screen as the user sees it: layout, grid clicks, validity, repaint.
#include <gtest/gtest.h>

#include <vector>

#include "entry/EnterNewData.h"
#include "entry/EntryProgram.h"
#include "framework/Button.h"
#include "framework/Dialog.h"
#include "framework/Menu.h"
#include "support/Golden.h"
#include "support/Pixels.h"

namespace {

using namespace entry_testing;
using pixels::CountColour;
using pixels::SamePixels;
using pixels::ShowsText;

using EnterNewDataScreen = EntryProgramTest;

// Runs the program, opens the entry screen from the selection screen and checks what a click
// leaves on it: slot texts, red selection frames and the validity line. The helpers below turn the
// client surface back into those facts, and the tests set them beside Slots() and EntryValid, so
// the picture and the entry state must agree. Several tests also compare whole surfaces, to show
// that an ignored click, a repaint or a closed dialog leaves no pixel different.
const char* const ValidLine = "    Data is VALID and CAN be Saved     ";
// Drawn from x = 45, while the valid line starts at 42 with its padding spaces as part of the
// text.
const char* const InvalidLine = "Data is INVALID and CAN'T be Saved";

::testing::AssertionResult ShowsSlots(const Surface& s, std::array<int, 5> numbers) {
  for (int i = 1; i <= 5; ++i) {
    // Slot 1 starts at x = 58 and slot 5 at 266. An empty slot is not blank: it shows "  0 ".
    auto r = ShowsText(s, 52 * i + 6, 77, SlotText(numbers[static_cast<std::size_t>(i - 1)]), Blue);
    if (!r) return r << " (slot " << i << ")";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult ShowsValidity(const Surface& s, bool valid) {
  // The two states differ in text, position and colour, so a line drawn with the other state's
  // position or colour fails as well.
  return valid ? ShowsText(s, 42, 114, ValidLine, Blue) : ShowsText(s, 45, 114, InvalidLine, Red);
}

// Which numbers of the grid carry a full red selection frame; a frame is either whole or absent.
std::vector<int> FramedNumbers(const Surface& s) {
  std::vector<int> framed;
  for (int n = 1; n <= 26; ++n) {
    const int red = RedFramePixels(s, n);
    // The count covers the frame's whole rectangle, the inside included, and must equal the area
    // of the four sides. For number 1 that is 30 by 30 less the inner 22 by 22, or 416 pixels. A
    // smaller count above 0 is a broken frame and fails the test.
    if (red == FrameArea(n)) {
      framed.push_back(n);
    } else {
      EXPECT_EQ(red, 0) << "the frame of " << n << " is partly drawn";
    }
  }
  return framed;
}

TEST_F(EnterNewDataScreen, ButtonsCaptionAndMenu) {
  OpenNewDraw();
  TWindow* screen = desktop().TopWindow();
  ASSERT_NE(dynamic_cast<TEnterNewData*>(screen), nullptr);
  EXPECT_EQ(screen->Title(), "Enter New Data");
  // Has to stop the test on failure, since the loop below indexes both buttons.
  ASSERT_EQ(screen->Buttons().size(), 2u);
  struct Expected {
    int id;
    const char* caption;
    Rect bounds;
  };
  const Expected expected[] = {{1000, "Save New Data and Exit", {327, 140, 632, 220}},
                               {1017, "Exit without Saving", {327, 344, 632, 424}}};
  for (std::size_t i = 0; i < 2; ++i) {
    const TButton& b = *screen->Buttons()[i];
    EXPECT_EQ(b.Id(), expected[i].id);
    EXPECT_EQ(b.Caption(), expected[i].caption);
    EXPECT_EQ(b.Bounds(), expected[i].bounds) << b.Caption();
  }
  TMenu* menu = GetMenu(screen);
  ASSERT_NE(menu, nullptr);
  EXPECT_NE(FindMenuItem(*menu, 1152), nullptr);
  // The selection screen beneath has its help item grayed while this screen is open.
  const TMenuItem* help = FindMenuItem(*GetMenu(screen->Parent()), 1151);
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->grayed);
}

TEST_F(EnterNewDataScreen, OpensOnTheNewDrawEmpty) {
  OpenNewDraw();
  const Surface s = Client();
  EXPECT_TRUE(ShowsText(s, 41, 7, "Enter New Data for:", Navy));
  EXPECT_TRUE(ShowsText(s, 80, 33, "Thursday July 24, 1997", Yellow));
  EXPECT_TRUE(ShowsSlots(s, {0, 0, 0, 0, 0}));
  EXPECT_TRUE(FramedNumbers(s).empty());
  EXPECT_TRUE(ShowsValidity(s, false));
  EXPECT_FALSE(EntryValid);
  for (int n = 1; n <= 26; ++n) {
    const EntryGridCell c = EntryCellOf(n);
    EXPECT_TRUE(ShowsText(s, c.labelX, c.labelY,
                          n < 10 ? " " + std::to_string(n) : std::to_string(n), Navy));
    // The top-left pixel of the cell's outline stands for the whole outline.
    EXPECT_EQ(s.At(c.frameLeft, c.frameTop), Navy) << n;
  }
  // The two empty places of the last column have no cell.
  EXPECT_EQ(CountColour(s, Rect{41 * 3 + 74, 39 * 5 + 140, 41 * 3 + 114, 39 * 7 + 178}, Navy), 0);
  EXPECT_GOLDEN(Frame(), "entry_enter_new_data_new_draw");
}

TEST_F(EnterNewDataScreen, OpensOnAStoredDrawInStoredOrder) {
  // Row 312 is the newest draw, 6 7 9 11 15; row 311 is draw 1028, 5 9 11 18 22.
  OpenEntry({1021});
  const Surface s = Client();
  EXPECT_TRUE(ShowsText(s, 80, 33, "Tuesday July 22, 1997", Yellow));
  EXPECT_TRUE(ShowsSlots(s, {5, 9, 11, 18, 22}));
  EXPECT_EQ(FramedNumbers(s), (std::vector<int>{5, 9, 11, 18, 22}));
  EXPECT_TRUE(ShowsValidity(s, true));
  EXPECT_TRUE(EntryValid);
  EXPECT_GOLDEN(Frame(), "entry_enter_new_data_changed_draw");
}

TEST_F(EnterNewDataScreen, UnsortedStoredDrawStaysUnsortedUntilThePick) {
  // A stored record that was entered out of order.
  for (int k = 1; k <= 5; ++k) RecentDraws[312][k] = std::array<int, 5>{12, 11, 1, 23, 14}[k - 1];
  // The altered row has to be in RecentDraws before the screen opens, because the slots are filled
  // from it then.
  OpenEntry({});
  EXPECT_TRUE(ShowsSlots(Client(), {12, 11, 1, 23, 14}));
  // Taking 23 out leaves a 0 in its slot, and the sort that follows puts the 0 first.
  ClickNumber(23);
  EXPECT_EQ(Slots(), (std::array<std::uint8_t, 5>{0, 1, 11, 12, 14}));
  EXPECT_TRUE(ShowsSlots(Client(), {0, 1, 11, 12, 14}));
}

struct ClickCase {
  int x, y;
  int picked;  // 0: the click picks nothing
};

TEST_F(EnterNewDataScreen, ClicksOnTheGrid) {
  const ClickCase cases[] = {
      {75, 143, 1},                   // the top-left corner of the grid area
      {238, 410, 0},                  // column 3, row 6: an empty place
      {197, 400, 21}, {198, 400, 0},  // column 3, row 6 again
      {74, 200, 0},                   // left of the grid area
      {300, 200, 0},                  // right of it, under no button
      {120, 142, 0},                  // above it
      {120, 411, 0},                  // below it
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    OpenNewDraw();
    const Surface before = Client();
    ClickAt(c.x, c.y);
    const Surface after = Client();
    if (c.picked == 0) {
      EXPECT_EQ(Slots(), (std::array<std::uint8_t, 5>{0, 0, 0, 0, 0}));
      EXPECT_TRUE(SamePixels(before, after));
    } else {
      EXPECT_EQ(Slots(),
                (std::array<std::uint8_t, 5>{0, 0, 0, 0, static_cast<std::uint8_t>(c.picked)}));
      EXPECT_TRUE(ShowsSlots(after, {0, 0, 0, 0, c.picked}));
      EXPECT_EQ(FramedNumbers(after), (std::vector<int>{c.picked}));
      EXPECT_TRUE(ShowsValidity(after, false));
    }
    Press(1017);
    ASSERT_EQ(ScreenState, ss_EntryDateSelect);
    Press(1013);
    ASSERT_EQ(ScreenState, ss_MainWindow);
  }
}

TEST_F(EnterNewDataScreen, DeselectAndSelect) {
  OpenNewDraw();
  for (int n : {20, 3, 25, 12, 7}) ClickNumber(n);
  Surface s = Client();
  EXPECT_TRUE(ShowsSlots(s, {3, 7, 12, 20, 25}));
  EXPECT_EQ(FramedNumbers(s), (std::vector<int>{3, 7, 12, 20, 25}));
  EXPECT_TRUE(ShowsValidity(s, true));

  // A sixth number cannot be chosen.
  ClickNumber(1);
  // The refused click must not even redraw something differently.
  EXPECT_TRUE(SamePixels(s, Client()));
  EXPECT_EQ(Slots(), (std::array<std::uint8_t, 5>{3, 7, 12, 20, 25}));

  ClickNumber(12);
  s = Client();
  EXPECT_EQ(Slots(), (std::array<std::uint8_t, 5>{0, 3, 7, 20, 25}));
  EXPECT_TRUE(ShowsSlots(s, {0, 3, 7, 20, 25}));
  EXPECT_EQ(FramedNumbers(s), (std::vector<int>{3, 7, 20, 25}));
  EXPECT_EQ(RedFramePixels(s, 12), 0);
  EXPECT_TRUE(ShowsValidity(s, false));
  EXPECT_FALSE(EntryValid);

  ClickNumber(15);
  s = Client();
  EXPECT_EQ(Slots(), (std::array<std::uint8_t, 5>{3, 7, 15, 20, 25}));
  EXPECT_TRUE(ShowsSlots(s, {3, 7, 15, 20, 25}));
  EXPECT_EQ(FramedNumbers(s), (std::vector<int>{3, 7, 15, 20, 25}));
  EXPECT_TRUE(ShowsValidity(s, true));
  EXPECT_TRUE(EntryValid);

  // What the immediate redraws left is what a whole repaint draws: no stale pixels anywhere.
  InvalidateRect(desktop().TopWindow(), nullptr, true);
  // Lets the repaint requested above happen before the client area is read again.
  desktop().RunUntilIdle();
  EXPECT_TRUE(SamePixels(s, Client()));
  // The repaint goes through the pick code as well and must not apply the last click, on 15, a
  // second time.
  EXPECT_EQ(Slots(), (std::array<std::uint8_t, 5>{3, 7, 15, 20, 25}));
}

TEST_F(EnterNewDataScreen, ExitWithoutSavingReturnsToTheCursor) {
  OpenEntry({1021, 1021});  // row 310
  ClickNumber(26);
  ClickNumber(1);
  Press(1017);
  EXPECT_EQ(ScreenState, ss_EntryDateSelect);
  EXPECT_EQ(EntryRow, 310);
  EXPECT_FALSE(HistoryFileExists());
  TWindow* selection = desktop().TopWindow();
  EXPECT_FALSE(FindMenuItem(*GetMenu(selection), 1151)->grayed);
  // The selection screen repainted with the stored numbers of its row.
  const DrawRecord stored = RecentRow(310);
  const Surface s = Client();
  for (int k = 1; k <= 5; ++k) {
    const int n = stored[static_cast<std::size_t>(k - 1)];
    EXPECT_TRUE(ShowsText(s, 55 * k + 296, 168,
                          " " + std::string(n < 10 ? " " : "") + std::to_string(n) + " ", Blue));
  }
}

}  // namespace
