// The Enter New Data screen: construction, paint, grid clicks, the pick redraw and Save.
#include "entry/EnterNewData.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>

#include "app/ChartText.h"
#include "app/ScreenRegistry.h"
#include "app/ScreenState.h"
#include "archive/DateSelectScreen.h"
#include "archive/DateSelection.h"
#include "canvas/Canvas.h"
#include "canvas/TextFormat.h"
#include "entry/EntryData.h"
#include "framework/Button.h"
#include "framework/Desktop.h"
#include "framework/Dialog.h"
#include "framework/MessageTable.h"
#include "history/DrawHistory.h"
#include "history/HistoryStore.h"

namespace {

// Serves for drawing and for erasing: PickNumber passes Red to mark a chosen number and LightGrey,
// the background colour, to take the mark away.
void DrawSelectionFrame(Canvas& dc, int number, Colour colour) {
  const EntryGridCell c = EntryCellOf(number);
  DrawFrame(dc, c.selectLeft, c.selectTop, c.selectRight, c.selectBottom, 4, colour);
}

}  // namespace

TEnterNewData::TEnterNewData(TWindow* parent, std::string title)
    : TMainWindow(parent, std::move(title)) {
  ScreenState = ss_EnterNewData;
  AddButton(1000, "Save New Data and Exit", 327, 140, 305, 80);
  AddButton(1017, "Exit without Saving", 327, 344, 305, 80);
  // EntryRow must name the draw before the screen is constructed, since the numbers are loaded
  // from it here.
  LoadEntryNumbers(EntryRow);
  SetScreenAttributes();
}

const MessageTable& TEnterNewData::GetMessageTable() const {
  // Button 1000 here is Save; the main window's 1000 (Frequency Analyses) stays hidden.
  static const MessageTable table(
      TMainWindow::GetMessageTable(),
      {OnButton(1000, &TEnterNewData::SaveAndExit), OnLButtonDown(&TEnterNewData::EvLButtonDown),
       OnKey(&TEnterNewData::EvKey)});
  return table;
}

// The click is only remembered here. The command sent to the main window comes back through the
// handler registered in InstallEnterNewData, which calls PickNumber to apply it.
void TEnterNewData::EvLButtonDown(Point at) {
  if (RememberEntryClick(at.x, at.y)) SendToMainWindow(this, cm_PickNumber);
}

// Needs at least one digit in typed_; Type keeps it to two, so stoi cannot overflow. The digits
// are cleared before a refusal is shown because DrawLine puts typed digits ahead of it.
void TEnterNewData::TakeTypedNumber() {
  const int number = std::stoi(typed_);
  typed_.clear();
  const TypedVerdict verdict = JudgeTypedNumber(number);
  if (verdict == TypedVerdict::NoNumber || verdict == TypedVerdict::FiveChosen) {
    refusal_ = RefusalText(number, verdict);
    RedrawLine();
    return;
  }
  const EntryGridCell c = EntryCellOf(number);
  // The middle of the number's selection frame stands in for a mouse position, so a typed number
  // takes the same path as a click.
  EvLButtonDown({(c.selectLeft + c.selectRight) / 2, (c.selectTop + c.selectBottom) / 2});
}

// True means the key is used up; false lets the caller go on with it, even when the typing state
// was changed on the way.
bool TEnterNewData::Type(const KeyDown& key) {
  const bool plain = (key.mods & (KeyCtrl | KeyAlt)) == 0;
  if (plain && key.key == Key::Char && key.ch >= '0' && key.ch <= '9') {
    // Typing 1, 2, 3 shows "1", "12" and then "3".
    if (typed_.size() == 2) typed_.clear();  // a third digit starts the next number
    typed_ += key.ch;
    refusal_.clear();
    RedrawLine();
    return true;
  }
  if (typed_.empty()) {
    // A refusal stays only until the next key, which then does what it always does.
    if (!refusal_.empty()) {
      refusal_.clear();
      RedrawLine();
    }
    return false;
  }
  if (plain && key.key == Key::Backspace) {
    typed_.pop_back();
    RedrawLine();
    return true;
  }
  if (plain &&
      (key.key == Key::Space || key.key == Key::Enter || (key.key == Key::Char && key.ch == ','))) {
    TakeTypedNumber();  // Enter too: what it saves is only ever what the slots show
    return true;
  }
  // Any other key abandons the number and still does its usual work, because false is returned.
  typed_.clear();
  RedrawLine();
  return false;
}

// Takes part only while digits or a refusal are showing. With neither, even a digit is left alone
// here, and a number is begun through EvKey.
bool TEnterNewData::TypingKey(const KeyDown& key) {
  if (typed_.empty() && refusal_.empty()) return false;
  return Type(key);
}

void TEnterNewData::EndTyping() {
  if (typed_.empty() && refusal_.empty()) return;
  typed_.clear();
  refusal_.clear();
  RedrawLine();
}

// Type has first call on the key, so Enter arrives below only when no digits were waiting: after
// "12", the first Enter takes the number and a second one can save.
void TEnterNewData::EvKey(const KeyDown& key) {
  if (Type(key)) return;
  const bool plain = (key.mods & (KeyCtrl | KeyAlt)) == 0;
  if (plain && key.key == Key::Enter) {
    // While the entry is not valid, Enter ends here without effect and is not passed on to the
    // main window.
    if (EntryValid)
      if (TButton* save = FindButton(1000)) GetDesktop()->PushButton(save);
  } else if (plain && (key.key == Key::Space || key.key == Key::Backspace ||
                       (key.key == Key::Char && key.ch == ','))) {
    // Nothing typed: nothing to take.
  } else {
    TMainWindow::EvKey(key);
  }
}

// Typed digits come first, then a refusal, then the validity message. The whole band is filled
// beforehand so that nothing of a longer earlier text remains.
void TEnterNewData::DrawLine(Canvas& dc) {
  dc.FillRect(EntryLineBand(), LightGrey);
  SetBkColor(dc, LightGrey);
  if (!typed_.empty()) {
    const TypedVerdict verdict = JudgeTypedNumber(std::stoi(typed_));
    const std::string text = TypedLineText(typed_, verdict);
    // Blue announces that Space would change the selection, red that the number would be refused
    // or is none.
    const bool takes = verdict == TypedVerdict::Selects || verdict == TypedVerdict::Deselects;
    SetTextColor(dc, takes ? Blue : Red);
    DrawText(dc, TypedLineX(text), EntryLineBand().top, text);
  } else if (!refusal_.empty()) {
    SetTextColor(dc, Red);
    DrawText(dc, TypedLineX(refusal_), EntryLineBand().top, refusal_);
  } else {
    SetTextColor(dc, EntryValid ? Blue : Red);
    DrawText(dc, EntryValid ? 42 : 45, EntryLineBand().top, EntryMessageText(EntryValid));
  }
}

// Draws at once, outside Paint. Without a canvas nothing is lost, since the line is always worked
// out from the current state when it is next drawn.
void TEnterNewData::RedrawLine() {
  Canvas* dc = GetDC(this);
  if (dc == nullptr) return;
  DrawLine(*dc);
  ReleaseDC(this, dc);
}

// Draws the fixed parts on dc; the slots, selection frames and bottom line come last, from
// PickNumber, which gets a canvas of its own.
void TEnterNewData::Paint(Canvas& dc, Rect) {
  SetBkColor(dc, LightGrey);
  DrawFrame(dc, 1, 1, 636, 438, 3, Red);
  SetTextColor(dc, Navy);
  DrawPanel(dc, 305, 238, 630, 326, 5, Red);  // the instruction box
  PrepareEntryRepaint();                      // the pick run at the end picks nothing
  DrawText(dc, 342, 254, "Use Left Mouse Button to Select or");
  DrawText(dc, 345, 274, "Deselect Numbers. Unwanted Old");
  DrawText(dc, 334, 294, "Numbers Should be First Deselected.");
  DrawText(dc, 41, 7, "Enter New Data for:");

  SetTextColor(dc, Yellow);
  DrawText(dc, 80, 33, SelectedDateText);

  // The slot panels are 38 wide and start every 52 pixels: the first spans 52 to 90, the fifth 260
  // to 298.
  for (int i = 1; i <= 5; ++i) DrawPanel(dc, 52 * i, 67, 52 * i + 38, 103, 3, Red);

  SetTextColor(dc, Navy);
  for (int r = 0; r <= 6; ++r) {
    for (int j = 0; j <= 3; ++j) {
      // Numbers run down the columns, seven to each. The last column (j = 3) holds 22 to 26, so
      // its rows 5 and 6 are skipped.
      if (7 * j + r >= 26) continue;
      const EntryGridCell c = EntryCellOf(7 * j + r + 1);
      DrawFrame(dc, c.frameLeft, c.frameTop, c.frameRight, c.frameBottom, 3, Navy);
      TextOut(dc, c.labelX, c.labelY, NumberField(c.number, 2), 2);
    }
  }

  PickNumber();
}

// Runs both for a pick and at the end of every Paint. If there is no canvas it returns before
// PickEntryNumber, so a remembered click is not applied by that call.
void TEnterNewData::PickNumber() {
  Canvas* dc = GetDC(this);
  if (dc == nullptr) return;
  SetBkColor(*dc, LightGrey);

  // Must come before the drawing below, which shows the slots and EntryValid as the pick leaves
  // them.
  const EntryPickFigures f = PickEntryNumber();
  if (f.deselected) DrawSelectionFrame(*dc, f.picked, LightGrey);  // erases its red frame

  SetTextColor(*dc, Blue);
  for (std::size_t i = 1; i <= 5; ++i) TextOut(*dc, f.slotTextX[i], f.slotTextY, f.slotTexts[i], 4);

  // A 0 marks an empty slot. The red frames follow the grey erasing, so a pixel shared with a
  // chosen neighbour ends up red.
  for (std::size_t i = 1; i <= 5; ++i)
    if (EntryNumbers[i] != 0) DrawSelectionFrame(*dc, EntryNumbers[i], Red);

  DrawLine(*dc);

  ReleaseDC(this, dc);
}

void TEnterNewData::SaveAndExit() {
  if (ScreenState != ss_EnterNewData || !EntryValid) return;
  const DrawRecord draw = EntryDrawToSave();
  const bool newDraw = EntryRow == NewDrawRow;
  // Only a stored draw can be unchanged; a new one always goes to the store.
  if (!newDraw && SavesNothing(EntryRow, draw)) {
    // Rewriting the same record would change nothing but use up a backup slot.
    ReturnToDateSelection(*this);
    return;
  }
  // The store changes the tables only once the draw is kept; the page's storage answers later,
  // and the page holds every other event back until it has.
  auto finish = [this, newDraw](const SaveResult& result) { FinishSave(newDraw, result); };
  if (newDraw) {
    SaveNewDraw(draw, finish);
  } else {
    SaveChangedDraw(EntryRow, draw, finish);
  }
}

// A refused save returns before anything is closed, leaving the numbers in place for another try.
void TEnterNewData::FinishSave(bool newDraw, const SaveResult& result) {
  if (!result.saved) {
    MessageBox(this, "Enter New Data", result.message);
    return;
  }
  // Fetched before ReturnToDateSelection closes this screen; after that call only the local
  // pointer and result are used.
  TWindow* selection = Parent();  // stays when this screen closes
  if (newDraw) FollowSavedNewDraw();
  ReturnToDateSelection(*this);
  // Said over the selection screen, which shows the saved draw.
  if (!result.warning.empty() && selection != nullptr)
    MessageBox(selection, "Enter New Data", "The draw was saved, but " + result.warning);
}

void InstallEnterNewData() {
  RegisterScreen({.state = ss_EnterNewData,
                  .over = ss_EntryDateSelect,
                  .title = "Enter New Data",
                  .menu = "menu_3",
                  .help = 1152,
                  .factory = FactoryOf<TEnterNewData>()});
  RegisterCommandHandler(cm_PickNumber, cm_PickNumber, [](TMainWindow& window, int) {
    // The handler is given a general main window; one that is not this screen is ignored.
    if (auto* screen = dynamic_cast<TEnterNewData*>(&window)) screen->PickNumber();
  });
}
