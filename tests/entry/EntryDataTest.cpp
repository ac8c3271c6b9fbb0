// Tests of the numbers being entered: grid picks, select and deselect, validity, the draw to save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/EntryData.h"
#include "history/DrawHistory.h"

namespace {

// Tests the entry logic without a window. Its state is global: LoadEntryNumbers fills the slots
// from a row of RecentDraws, RememberEntryClick stores a position and tells whether it lies on the
// grid, and PickEntryNumber applies that position and returns the figures to draw. A repaint takes
// the same path, with PrepareEntryRepaint called first so that nothing is picked.
class EntryData : public ::testing::Test {
 protected:
  void SetUp() override { LoadBuiltInHistory(); }
  // LoadStored writes into the shared tables, so the built-in draws are put back for whatever test
  // runs next.
  void TearDown() override { LoadBuiltInHistory(); }

  // Loads these numbers as if they were the stored draw of row 312.
  static void LoadStored(const DrawRecord& d) {
    // The row is written first because LoadEntryNumbers copies from it.
    for (int k = 1; k <= 5; ++k) RecentDraws[312][k] = d[k - 1];
    LoadEntryNumbers(312);
  }

  // A click in the middle of a number's cell, run through the pick handler when it is on the grid.
  static EntryPickFigures ClickNumber(int n) {
    const EntryGridCell c = EntryCellOf(n);
    // The offset matters in the top row: its frames start at y = 141, but clicks count only from
    // 143.
    EXPECT_TRUE(RememberEntryClick(c.frameLeft + 10, c.frameTop + 10));
    return PickEntryNumber();
  }

  static std::array<std::uint8_t, 5> Slots() {
    // The slots are elements 1 to 5 of EntryNumbers.
    return {EntryNumbers[1], EntryNumbers[2], EntryNumbers[3], EntryNumbers[4], EntryNumbers[5]};
  }
};

struct PickCase {
  int x;
  int y;
  int number;
};

// The number is column * 7 + row + 1, with column (x - 75) / 41 and row (y - 140) / 39. For (238,
// 296) that is column 3, row 4, number 26. At y = 335 the row becomes 5, and place 27 has no
// number.
TEST_F(EntryData, ClickPositionToNumber) {
  const std::vector<PickCase> cases = {
      {75, 143, 1},   {238, 410, 0},  {197, 400, 21}, {198, 400, 0},  {115, 143, 1},
      {116, 143, 8},  {75, 178, 1},   {75, 179, 2},   {156, 400, 14}, {157, 400, 21},
      {238, 295, 25}, {238, 296, 26}, {238, 334, 26}, {238, 335, 0},  {1000, 200, 0},
      {0, 0, 0},      {75, 412, 7},   {75, 413, 0},   {74, 150, 1},  // toward zero: -1 / 41 is
                                                                     // column 0
  };
  // EntryNumberAt does not check the clickable area itself: (74, 150) and (75, 412) lie outside it
  // and still give a number.
  for (const PickCase& c : cases)
    EXPECT_EQ(EntryNumberAt(c.x, c.y), c.number) << "(" << c.x << "," << c.y << ")";
}

TEST_F(EntryData, CellGeometry) {
  const EntryGridCell one = EntryCellOf(1);
  EXPECT_EQ(one.column, 0);
  EXPECT_EQ(one.row, 0);
  EXPECT_EQ(one.frameLeft, 75);
  EXPECT_EQ(one.frameTop, 141);
  EXPECT_EQ(one.frameRight, 112);
  EXPECT_EQ(one.frameBottom, 176);
  EXPECT_EQ(one.labelX, 86);
  EXPECT_EQ(one.labelY, 151);
  EXPECT_EQ(one.selectLeft, 81);
  EXPECT_EQ(one.selectTop, 146);
  EXPECT_EQ(one.selectRight, 107);
  EXPECT_EQ(one.selectBottom, 172);

  const EntryGridCell last = EntryCellOf(26);
  EXPECT_EQ(last.column, 3);
  EXPECT_EQ(last.row, 4);
  // Cells repeat every 41 pixels across and 39 down: 75 + 3 * 41 = 198, and below it 141 + 4 * 39
  // = 297.
  EXPECT_EQ(last.frameLeft, 198);
  EXPECT_EQ(last.frameTop, 297);
  EXPECT_EQ(last.selectRight, 230);
  EXPECT_EQ(last.selectBottom, 328);

  // Numbers run down a column, seven to each, so 7 ends the first column and 8 starts the second.
  EXPECT_EQ(EntryCellOf(7).row, 6);
  EXPECT_EQ(EntryCellOf(8).column, 1);
  EXPECT_EQ(EntryCellOf(8).row, 0);
  // Every cell's middle picks its own number.
  for (int n = 1; n <= 26; ++n) {
    const EntryGridCell c = EntryCellOf(n);
    EXPECT_EQ(EntryNumberAt((c.frameLeft + c.frameRight) / 2, (c.frameTop + c.frameBottom) / 2), n);
  }
}

TEST_F(EntryData, ClicksReachThePickOnlyInsideTheGridArea) {
  const std::vector<PickCase> cases = {
      {75, 143, 1}, {238, 410, 1}, {74, 143, 0}, {239, 143, 0}, {100, 142, 0}, {100, 411, 0},
  };
  for (const PickCase& c : cases) {
    // Here number is a flag: 1 means the click counts as on the grid, which includes the empty
    // place at (238, 410).
    EXPECT_EQ(RememberEntryClick(c.x, c.y), c.number == 1) << "(" << c.x << "," << c.y << ")";
    // The position is stored even when the click is refused.
    EXPECT_EQ(EntryPickX, c.x);
    EXPECT_EQ(EntryPickY, c.y);
  }
}

TEST_F(EntryData, NewDrawStartsEmptyAndInvalid) {
  LoadEntryNumbers(313);
  EXPECT_EQ(EntryPickX, 0);
  EXPECT_EQ(EntryPickY, 0);
  PrepareEntryRepaint();
  // Run with no click pending, the handler still returns all the texts and positions a repaint
  // needs.
  const EntryPickFigures f = PickEntryNumber();
  EXPECT_EQ(f.picked, 0);
  EXPECT_EQ(Slots(), (std::array<std::uint8_t, 5>{0, 0, 0, 0, 0}));
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(f.slotTexts[i], "  0 ");
  EXPECT_FALSE(EntryValid);
  EXPECT_FALSE(f.valid);
  EXPECT_EQ(f.message, "Data is INVALID and CAN'T be Saved");
  EXPECT_EQ(f.messageX, 45);
  EXPECT_EQ(f.messageY, 114);
}

TEST_F(EntryData, StoredDrawLoadsUnsortedAndStaysSoOnRepaint) {
  LoadStored({12, 11, 1, 23, 14});
  PrepareEntryRepaint();
  const EntryPickFigures f = PickEntryNumber();
  EXPECT_EQ(f.picked, 0);
  EXPECT_EQ(Slots(), (std::array<std::uint8_t, 5>{12, 11, 1, 23, 14}));
  EXPECT_EQ(f.slotTexts[1], " 12 ");
  EXPECT_EQ(f.slotTexts[3], "  1 ");
  EXPECT_EQ(f.slotTextX[1], 58);
  EXPECT_EQ(f.slotTextX[5], 266);
  EXPECT_EQ(f.slotTextY, 77);
  // Validity does not depend on order, and the draw to save keeps the order of the slots.
  EXPECT_TRUE(EntryValid);
  EXPECT_EQ(f.message, "    Data is VALID and CAN be Saved     ");
  EXPECT_EQ(f.message.size(), 39u);
  EXPECT_EQ(f.messageX, 42);
  EXPECT_EQ(EntryDrawToSave(), (DrawRecord{12, 11, 1, 23, 14}));

  // The first pick sorts.
  ClickNumber(23);
  EXPECT_EQ(Slots(), (std::array<std::uint8_t, 5>{0, 1, 11, 12, 14}));
}

TEST_F(EntryData, RepaintAfterAClickPicksNothing) {
  LoadStored({3, 7, 12, 20, 25});
  // (126 - 75) / 41 is column 1 and (306 - 140) / 39 is row 4, which makes 7 + 4 + 1 = 12.
  RememberEntryClick(126, 306);  // on 12
  // Without this step the pick below would take 12 out of the slots.
  PrepareEntryRepaint();
  EXPECT_EQ(PickEntryNumber().picked, 0);
  EXPECT_EQ(Slots(), (std::array<std::uint8_t, 5>{3, 7, 12, 20, 25}));
}

TEST_F(EntryData, DeselectThenSelect) {
  LoadStored({3, 7, 12, 20, 25});
  const EntryPickFigures out = ClickNumber(12);
  EXPECT_EQ(out.picked, 12);
  EXPECT_TRUE(out.deselected);
  EXPECT_EQ(Slots(), (std::array<std::uint8_t, 5>{0, 3, 7, 20, 25}));
  EXPECT_FALSE(EntryValid);
  EXPECT_EQ(out.message, "Data is INVALID and CAN'T be Saved");

  const EntryPickFigures in = ClickNumber(15);
  EXPECT_EQ(in.picked, 15);
  EXPECT_FALSE(in.deselected);
  EXPECT_EQ(Slots(), (std::array<std::uint8_t, 5>{3, 7, 15, 20, 25}));
  EXPECT_TRUE(EntryValid);
  EXPECT_EQ(in.message, "    Data is VALID and CAN be Saved     ");
  EXPECT_EQ(EntryDrawToSave(), (DrawRecord{3, 7, 15, 20, 25}));
}

TEST_F(EntryData, NoSixthNumber) {
  LoadStored({3, 7, 12, 20, 25});
  const EntryPickFigures f = ClickNumber(1);
  // picked names the number under the click even when there is no free slot to take it.
  EXPECT_EQ(f.picked, 1);
  EXPECT_FALSE(f.deselected);
  EXPECT_EQ(Slots(), (std::array<std::uint8_t, 5>{3, 7, 12, 20, 25}));
  EXPECT_TRUE(EntryValid);
}

TEST_F(EntryData, SelectingFillsFromTheNewDraw) {
  LoadEntryNumbers(313);
  for (int n : {20, 4, 26}) ClickNumber(n);
  // Unfilled slots stay in front as zeros, and the entry turns valid only with the fifth number.
  EXPECT_EQ(Slots(), (std::array<std::uint8_t, 5>{0, 0, 4, 20, 26}));
  EXPECT_FALSE(EntryValid);
  ClickNumber(1);
  ClickNumber(9);
  EXPECT_EQ(Slots(), (std::array<std::uint8_t, 5>{1, 4, 9, 20, 26}));
  EXPECT_TRUE(EntryValid);
  // A click on an empty place of the grid changes nothing.
  ASSERT_TRUE(RememberEntryClick(238, 410));
  EXPECT_EQ(PickEntryNumber().picked, 0);
  EXPECT_EQ(Slots(), (std::array<std::uint8_t, 5>{1, 4, 9, 20, 26}));
}

TEST_F(EntryData, TheDrawToSaveChangesNothing) {
  LoadStored({3, 7, 12, 20, 25});
  ClickNumber(12);
  ClickNumber(15);
  // Leaves a position off the grid, so the checks below can tell whether EntryDrawToSave reset it.
  RememberEntryClick(300, 20);
  const auto slots = EntryNumbers;
  const bool valid = EntryValid;
  EXPECT_EQ(EntryDrawToSave(), (DrawRecord{3, 7, 15, 20, 25}));
  EXPECT_EQ(EntryNumbers, slots);
  EXPECT_EQ(EntryValid, valid);
  EXPECT_EQ(EntryPickX, 300);
  EXPECT_EQ(EntryPickY, 20);
}

}  // namespace
