// The Enter New Data screen: the number grid, the five slots, the validity line and Save.
#pragma once

#include <string>

#include "app/MainWindow.h"

// State 13, opened over the entry date selection screen for the draw of RecentDraws row
// EntryRow (313 = a new draw after the newest).
class TEnterNewData : public TMainWindow {
 public:
  TEnterNewData(TWindow* parent, std::string title);

  const MessageTable& GetMessageTable() const override;
  void Paint(Canvas& dc, Rect area) override;

  // Remembers the click; a click on the grid area has cm_PickNumber sent to the main window.
  void EvLButtonDown(Point at);
  // Handler of cm_PickNumber: applies the pending click to the slots and draws the slots, the
  // selection frames and the validity line at once on an immediate canvas.
  void PickNumber();
  // Button 1000: with five numbers chosen, stores the draw in the history file and goes back to
  // the selection screen; when the store refuses, says why and stays open with its numbers.
  void SaveAndExit();
  // Typing: digits gather a number, Space or comma toggles it 1..26 as a click on its cell would,
  // Backspace drops a digit; Enter takes a pending number, then saves if the draw is valid.
  // Every other key is the screen's usual one (Escape: Exit without Saving).
  void EvKey(const KeyDown& key);

 private:
  bool TakeTypedNumber();
  std::string typed_;
};

// Installs the screen as the follow-on of the entry date selection screen (state 7) and the
// handler of cm_PickNumber.
void InstallEnterNewData();
