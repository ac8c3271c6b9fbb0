// The Skipping Habit Table screen: how many draws the tested number skipped between appearances.
#pragma once

#include <string>

#include "app/MainWindow.h"

class TSkippingHabitTable : public TMainWindow {
 public:
  TSkippingHabitTable(TWindow* parent, std::string title);

  // Grid, headings and the fixed text, then the cells through RedrawSkipTable.
  void Paint(Canvas& dc, Rect area) override;
  std::string TooltipAt(Point client) const override;
  Rect TooltipElementAt(Point client) const override;
  // Handler of cm_RedrawSkipTable: recounts the skips of TestedNumber for DrawsToTest and draws
  // the number, the cells and the window heading at once on an immediate canvas.
  void RedrawSkipTable() { RedrawSkipTable(false); }

  const MessageTable& GetMessageTable() const override;
  // 1 to 6 choose the draws to test as the Draws to Test menu's six items do.
  void EvKey(const KeyDown& key);

 private:
  // cellsBlank: the paint has blanked every row of cells already, as one band a row.
  void RedrawSkipTable(bool cellsBlank);
};

// Installs the screen behind main button 1008 and its redraw command.
void InstallSkippingHabitTable();
