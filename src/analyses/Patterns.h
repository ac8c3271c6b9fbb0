// The Patterns screen: the last 312 draws as marks, one row per number, the indicated one in
// yellow.
#pragma once

#include <cstdint>
#include <string>

#include "app/MainWindow.h"

// The y of a click on a number's band waiting to be turned into TestedNumber; PatternsNoPick
// (-1) when none.
extern std::int16_t PatternsPickY;

class TPatterns : public TMainWindow {
 public:
  TPatterns(TWindow* parent, std::string title);

  const MessageTable& GetMessageTable() const override;
  // Frame, time axis and fixed texts, then the marks through RedrawPatterns.
  void Paint(Canvas& dc, Rect area) override;
  std::string TooltipAt(Point client) const override;
  Rect TooltipElementAt(Point client) const override;
  // Handler of cm_RedrawPatterns: takes a waiting pick, then draws the indicated number and every
  // mark at once on an immediate canvas.
  void RedrawPatterns();
  // A click on a number's band remembers its y and asks for the redraw.
  void EvLButtonDown(Point at);
  // Up and + indicate the next number, Down and - the one before, as a click on its band would.
  void EvKey(const KeyDown& key);
};

// Installs the screen behind main button 1005 and its redraw command.
void InstallPatterns();
