// The shared selections of the analysis screens: number to test, draws to test, and Exit.
#include "app/MainWindow.h"
#include "app/ScreenRegistry.h"
#include "app/ScreenState.h"

namespace {

// A screen with a redraw command of its own redraws through it; the rest repaint their chart
// area.
void RedrawAfterSelectionChange(TMainWindow* window) {
  const ScreenRegistration* screen = ScreenInState(ScreenState);
  if (screen != nullptr && screen->redraw != 0)
    SendToMainWindow(window, screen->redraw);
  else
    InvalidateChartArea(window);
}

}  // namespace

void TMainWindow::NumberDown() {
  TestedNumber = TestedNumber <= 1 ? 26 : TestedNumber - 1;
  RedrawAfterSelectionChange(this);
}

void TMainWindow::NumberUp() {
  TestedNumber = TestedNumber >= 26 ? 1 : TestedNumber + 1;
  RedrawAfterSelectionChange(this);
}

void TMainWindow::ChooseWindow(int id) {
  DrawsToTest = static_cast<std::int16_t>(id - 716);
  InvalidateChartArea(this);
}

void TMainWindow::ChooseNumber(int id) {
  TestedNumber = static_cast<std::int16_t>(id - 600);
  RedrawAfterSelectionChange(this);
}

void TMainWindow::ChooseDrawsToTest(int id) {
  DrawsToTest = static_cast<std::int16_t>(id - 100);
  RedrawAfterSelectionChange(this);
}
