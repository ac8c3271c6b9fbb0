// The Regression Analyzer screen: one number's hits in the last 312 draws and its trends.
#pragma once

#include <string>

#include "app/MainWindow.h"

class TRegressionAnalyzer : public TMainWindow {
 public:
  TRegressionAnalyzer(TWindow* parent, std::string title);

  void Paint(Canvas& dc, Rect area) override;
  std::string TooltipAt(Point client) const override;
  Rect TooltipElementAt(Point client) const override;
};

// Installs the screen behind main button 1001.
void InstallRegressionAnalyzer();
