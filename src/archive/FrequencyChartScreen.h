// The Frequency Chart screen: counts of every number from the first draw up to the picked one.
#pragma once

#include <string>

#include "app/MainWindow.h"

// State 11, opened by "View Chart" over the chart selection screen; 1017 returns to it.
class TFrequencyChart : public TMainWindow {
 public:
  TFrequencyChart(TWindow* parent, std::string title);

  void Paint(Canvas& dc, Rect area) override;
  std::string TooltipAt(Point client) const override;
  Rect TooltipElementAt(Point client) const override;
};
