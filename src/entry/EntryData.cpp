// The Enter New Data screen's state: slots loaded from the chosen row, picks from grid clicks.
#include "entry/EntryData.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "canvas/Font.h"
#include "canvas/TextFormat.h"

// Keeps the entry screen's five slots and its pending click in globals, and turns clicks into
// changes of those slots. Loading copies a history row into the slots; a click is only stored, and
// the later pick run reads it, toggles the number and returns the figures to draw. The stored
// click is not cleared by that run, so a repaint must call PrepareEntryRepaint first or the same
// number would toggle again. The typed-number functions judge against the same slots without
// changing them.
std::array<std::uint8_t, 6> EntryNumbers{};
bool EntryValid = false;
std::int16_t EntryPickX = 0;
std::int16_t EntryPickY = 0;

namespace {

// Starts at 1 because the unused element 0 stays zero and would make the answer false every time.
bool NoEmptySlot() {
  for (int i = 1; i <= 5; ++i)
    if (EntryNumbers[static_cast<std::size_t>(i)] == 0) return false;
  return true;
}

}  // namespace

EntryGridCell EntryCellOf(int number) {
  EntryGridCell c;
  c.number = number;
  c.column = (number - 1) / 7;
  c.row = (number - 1) % 7;
  const int j = c.column;
  const int r = c.row;
  // Cells repeat every 41 by 39 pixels but frames are 37 by 35, leaving 4-pixel gaps. Number 9
  // (column 1, row 1) gets the frame 116, 180 to 153, 215.
  c.frameLeft = 41 * j + 75;
  c.frameTop = 39 * r + 141;
  c.frameRight = 41 * j + 112;
  c.frameBottom = 39 * r + 176;
  c.labelX = 41 * j + 86;
  c.labelY = 39 * r + 151;
  c.selectLeft = 41 * j + 81;
  c.selectTop = 39 * r + 146;
  c.selectRight = 41 * j + 107;
  c.selectBottom = 39 * r + 172;
  return c;
}

int EntryNumberAt(int x, int y) {
  // Truncation toward zero: a position just left of or above the grid still lands in column or
  // row 0; the click handler keeps such positions from ever getting here.
  const int j = static_cast<int>(std::trunc((x - 75) / 41.0));
  // Gap pixels count for the cell to their left or above. A click at (120, 185) gives 45 / 41 and
  // 45 / 39, so column 1, row 1, number 9.
  const int r = static_cast<int>(std::trunc((y - 140) / 39.0));
  if (j < 0 || j > 3 || r < 0 || r > 6 || 7 * j + r >= 26) return 0;
  return 7 * j + r + 1;
}

void LoadEntryNumbers(int entryRow) {
  // Position 0, 0 truncates to column -1, so a pick run straight after loading changes nothing.
  EntryPickX = 0;
  EntryPickY = 0;
  const auto& row = RecentDraws[static_cast<std::size_t>(entryRow)];
  for (int i = 1; i <= 5; ++i) EntryNumbers[static_cast<std::size_t>(i)] = row[i];
  EntryValid = NoEmptySlot();  // what the first paint will find
}

bool RememberEntryClick(int x, int y) {
  EntryPickX = static_cast<std::int16_t>(x);
  EntryPickY = static_cast<std::int16_t>(y);
  return x >= 75 && x <= 238 && y >= 143 && y <= 410;
}

void PrepareEntryRepaint() {
  // Gives column 22, outside the grid whatever y holds.
  EntryPickX = 1000;
}

std::string EntryMessageText(bool valid) {
  return valid ? "    Data is VALID and CAN be Saved     " : "Data is INVALID and CAN'T be Saved";
}

EntryPickFigures PickEntryNumber() {
  EntryPickFigures f;
  const int n = EntryNumberAt(EntryPickX, EntryPickY);
  f.picked = n;
  if (n != 0) {
    bool handled = false;
    // No break here, so a number loaded into two slots is cleared from both.
    for (int i = 1; i <= 5; ++i) {
      if (EntryNumbers[static_cast<std::size_t>(i)] == n) {
        EntryNumbers[static_cast<std::size_t>(i)] = 0;
        handled = true;
      }
    }
    f.deselected = handled;
    if (!handled) {
      for (int i = 1; i <= 5; ++i) {
        if (EntryNumbers[static_cast<std::size_t>(i)] == 0) {
          EntryNumbers[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n);
          break;
        }
      }
    }
    // With 0 0 4 9 20, picking 7 fills slot 1 and sorting gives 0 4 7 9 20. Without a hit the sort
    // is skipped, which preserves the stored order.
    for (std::size_t a = 1; a <= 4; ++a)
      for (std::size_t b = a + 1; b <= 5; ++b)
        if (EntryNumbers[b] < EntryNumbers[a]) std::swap(EntryNumbers[a], EntryNumbers[b]);
  }

  for (int i = 1; i <= 5; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    f.slotTexts[slot] = NumberField(EntryNumbers[slot], 3) + " ";
    f.slotTextX[slot] = 52 * i + 6;
  }
  EntryValid = NoEmptySlot();
  f.valid = EntryValid;
  f.message = EntryMessageText(EntryValid);
  f.messageX = EntryValid ? 42 : 45;
  return f;
}

TypedVerdict JudgeTypedNumber(int number) {
  // Must come first: a typed 0 would otherwise match an empty slot and count as Deselects.
  if (number < 1 || number > 26) return TypedVerdict::NoNumber;
  for (int i = 1; i <= 5; ++i)
    if (EntryNumbers[static_cast<std::size_t>(i)] == number) return TypedVerdict::Deselects;
  return NoEmptySlot() ? TypedVerdict::FiveChosen : TypedVerdict::Selects;
}

std::string TypedLineText(const std::string& typed, TypedVerdict verdict) {
  switch (verdict) {
    case TypedVerdict::Selects: return "Number " + typed + " Typed: Space Selects It";
    case TypedVerdict::Deselects: return "Number " + typed + " Typed: Space Deselects It";
    case TypedVerdict::NoNumber: return typed + " Typed: Numbers are 1 to 26";
    case TypedVerdict::FiveChosen: return typed + " Typed: Five are Selected Already";
  }
  return {};
}

std::string RefusalText(int number, TypedVerdict verdict) {
  const std::string n = std::to_string(number);
  return verdict == TypedVerdict::FiveChosen ? n + " REFUSED: Deselect a Number First"
                                             : n + " REFUSED: Numbers are 1 to 26";
}

Rect EntryLineBand() {
  // Between the frame and the buttons, one text line high.
  return {8, 114, 320, 114 + FontCellHeight};
}

int TypedLineX(const std::string& text) {
  const int left = 42;
  const int right = 42 + TextWidth(EntryMessageText(true));
  // Centres on the valid message whatever EntryValid says, so the typed line doesn't shift with
  // validity.
  return (left + right - TextWidth(text)) / 2;
}

DrawRecord EntryDrawToSave() {
  DrawRecord draw{};
  for (int i = 1; i <= 5; ++i)
    draw[static_cast<std::size_t>(i - 1)] = EntryNumbers[static_cast<std::size_t>(i)];
  return draw;
}

// Compares by position, with row counting from 1 and draw from 0; the same numbers in another
// order count as a change.
bool SavesNothing(int entryRow, const DrawRecord& draw) {
  const auto& row = RecentDraws[static_cast<std::size_t>(entryRow)];
  for (int i = 1; i <= 5; ++i)
    if (row[static_cast<std::size_t>(i)] != draw[static_cast<std::size_t>(i - 1)]) return false;
  return true;
}
