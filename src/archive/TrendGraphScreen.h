// The Trend Graph screen: the drawing trend of the tested number over up to 600 draws.
#pragma once

#include <string>

#include "app/MainWindow.h"

// State 12, opened by "View Graph" over the graph selection screen; Number DN / UP and the
// "Number to Test" menu change the number, 1017 returns to the selection screen.
class TTrendGraph : public TMainWindow {
 public:
  TTrendGraph(TWindow* parent, std::string title);

  void Paint(Canvas& dc, Rect area) override;
  std::string TooltipAt(Point client) const override;
  Rect TooltipElementAt(Point client) const override;
};
