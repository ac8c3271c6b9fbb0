// The Random Numbers Generator screen: five random numbers as large block digits in panels.
#pragma once

#include <string>

#include "app/MainWindow.h"

class TRandomNumbersGenerator : public TMainWindow {
 public:
  TRandomNumbersGenerator(TWindow* parent, std::string title);

  void Paint(Canvas& dc, Rect area) override;
};

// Installs the screen behind main button 1009.
void InstallRandomNumbersGenerator();
