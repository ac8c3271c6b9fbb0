// The Enter New Data screen: the number grid, the five slots, the validity line and Save.
#pragma once

#include <string>

#include "app/MainWindow.h"
#include "history/HistoryStore.h"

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
  // the selection screen; when the store refuses, says why and stays open with its numbers. A
  // stored draw left as it was goes back without touching the file (no write, no backup).
  void SaveAndExit();
  // The save's end, once the draw is kept or refused.
  void FinishSave(bool newDraw, const SaveResult& result);
  // Typing: digits gather a number, shown at once in the validity line's place with what Space
  // would do; Space, comma or Enter then toggles it 1..26 as a click on its cell would, or says
  // it is refused; Backspace drops a digit. Enter with nothing typed saves a complete draw. A
  // click or any other key drops the typed digits and brings the validity line back. Every other
  // key is the screen's usual one (Escape: Exit without Saving).
  void EvKey(const KeyDown& key);
  bool TypingKey(const KeyDown& key) override;
  void EndTyping() override;
  // The digits typed and not yet taken ("" when none).
  const std::string& Typed() const { return typed_; }

 private:
  // A typing key: true when it was one and has been handled.
  bool Type(const KeyDown& key);
  void TakeTypedNumber();
  // The validity line, or the typed number's line, or a refusal, as the typing stands.
  void DrawLine(Canvas& dc);
  void RedrawLine();
  std::string typed_;
  std::string refusal_;  // shown until the next key or click
};

// Installs the screen as the follow-on of the entry date selection screen (state 7) and the
// handler of cm_PickNumber.
void InstallEnterNewData();
