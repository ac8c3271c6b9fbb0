// The numbers being entered: loading, grid picks, validity, the draw to save.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "canvas/Surface.h"
#include "history/DrawHistory.h"

// Slots 1..5 ([0] unused), each 0 (empty) or a number 1..26. Loaded in stored order; after any
// pick ascending, empty slots first.
extern std::array<std::uint8_t, 6> EntryNumbers;
// True when no slot is 0; set by every pick run and by loading.
extern bool EntryValid;
// Client position of the last left-button click; a repaint sets EntryPickX to 1000 so that its
// pick run finds no number.
extern std::int16_t EntryPickX;
extern std::int16_t EntryPickY;

// Where the cell of one number stands on the grid: column (n - 1) div 7, row (n - 1) mod 7.
struct EntryGridCell {
  int number = 0;  // 1..26
  int column = 0;  // 0..3
  int row = 0;     // 0..6
  // Cell frame, width 3.
  int frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
  // The number in two characters.
  int labelX = 0, labelY = 0;
  // Selection frame inside the cell: red width 4 when selected, light grey width 4 to erase.
  int selectLeft = 0, selectTop = 0, selectRight = 0, selectBottom = 0;
};
EntryGridCell EntryCellOf(int number);

// The number a pick position hits on the grid, or 0 for none: column trunc((x - 75) / 41) and
// row trunc((y - 140) / 39) in real arithmetic, inside the four columns and seven rows, and
// not one of the two empty places of the last column.
int EntryNumberAt(int x, int y);

// Fills the slots from RecentDraws row `entryRow` (1..313; 313 gives five empty slots) in stored
// order and clears the pick position.
void LoadEntryNumbers(int entryRow);

// A left-button click at client (x, y): remembers the position and returns true when it lies on
// the grid area (75..238, 143..410), where the screen then sends cm_PickNumber.
bool RememberEntryClick(int x, int y);
// Before a repaint's pick run, so that it picks nothing.
void PrepareEntryRepaint();

// The figures of one run of the cm_PickNumber handler.
struct EntryPickFigures {
  int picked = 0;           // the number hit by the pending click, 0 for none
  bool deselected = false;  // it was in a slot and was taken out: erase its selection frame
  std::array<std::string, 6> slotTexts;  // [1..5]: "  0 ", "  7 ", " 12 " at (52i + 6, 77)
  std::array<int, 6> slotTextX{};
  int slotTextY = 77;
  bool valid = false;
  std::string message;  // 39 characters at (42,114) in blue, or 34 at (45,114) in red
  int messageX = 0;
  int messageY = 114;
};

// Applies the pending click (EntryPickX, EntryPickY) to the slots: a number already in a slot is
// taken out, another one goes into the first empty slot (none when all five are full), then the
// slots are sorted. Sets EntryValid and returns what to draw; the selection frames to draw red
// are those of the non-zero slots.
EntryPickFigures PickEntryNumber();

// The message for the slots as they are.
std::string EntryMessageText(bool valid);

// What a typed number would do to the slots as they are.
enum class TypedVerdict {
  Selects,     // 1..26, in no slot, a slot free
  Deselects,   // in a slot
  NoNumber,    // 0, or 27 and above
  FiveChosen,  // 1..26, but every slot is taken
};
TypedVerdict JudgeTypedNumber(int number);

// The line in the validity line's place while digits are typed ("Number 5 Typed: Space Selects
// It"), and the one that says a number was refused once Space, comma or Enter tried it. Both are
// red when the number cannot be taken.
std::string TypedLineText(const std::string& typed, TypedVerdict verdict);
std::string RefusalText(int number, TypedVerdict verdict);

// The band the validity line and the typed lines share, client pixels: it holds each of them
// whole, so erasing it leaves nothing of the one before.
Rect EntryLineBand();
// Where a typed line stands: centred over the validity line.
int TypedLineX(const std::string& text);

// The five slots as the draw to store, in slot order. Changes nothing, so a failed store write
// leaves the screen as it was.
DrawRecord EntryDrawToSave();
// Whether the draw is exactly the record RecentDraws row `entryRow` (1..312) holds, in its order:
// then a save has nothing to write.
bool SavesNothing(int entryRow, const DrawRecord& draw);
