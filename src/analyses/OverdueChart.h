// The 'OVERDUE' Chart screen: every number rated from hot (0) to cold, overdue (10), as bars.
#pragma once

#include <string>

#include "app/MainWindow.h"

class TOverdueChart : public TMainWindow {
 public:
  TOverdueChart(TWindow* parent, std::string title);

  void Paint(Canvas& dc, Rect area) override;
  std::string TooltipAt(Point client) const override;
  Rect TooltipElementAt(Point client) const override;
};

// Installs the screen behind main button 1003.
void InstallOverdueChart();
