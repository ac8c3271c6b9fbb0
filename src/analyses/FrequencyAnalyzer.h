// The Frequency Analyzer screen: one bar per number over the draws of the chosen test window.
#pragma once

#include <string>

#include "app/MainWindow.h"

class TFrequencyAnalyzer : public TMainWindow {
 public:
  TFrequencyAnalyzer(TWindow* parent, std::string title);

  void Paint(Canvas& dc, Rect area) override;
  std::string TooltipAt(Point client) const override;
  Rect TooltipElementAt(Point client) const override;
};

// Installs the screen behind main button 1000.
void InstallFrequencyAnalyzer();
