// The Conjunction Analyzer screen: how often each number came out with the tested one, by click.
#pragma once

#include <cstdint>
#include <string>

#include "app/MainWindow.h"

// The x of the last accepted click in the chart, ConjunctionNoPick (1000) when none is pending.
extern std::int16_t ConjunctionPickX;

class TConjunctionAnalyzer : public TMainWindow {
 public:
  TConjunctionAnalyzer(TWindow* parent, std::string title);

  const MessageTable& GetMessageTable() const override;
  void Paint(Canvas& dc, Rect area) override;
  std::string TooltipAt(Point client) const override;
  Rect TooltipElementAt(Point client) const override;

  // Remembers a click in the chart and asks for a repaint; the paint turns it into a number.
  void EvLButtonDown(Point at);
  // Up and + test the next number, Down and - the one before, as a click on its column would.
  void EvKey(const KeyDown& key);
};

// Installs the screen behind main button 1002.
void InstallConjunctionAnalyzer();
