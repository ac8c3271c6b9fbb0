// The shared selections of the analysis screens: number to test, draws to test, and Exit.
#include "app/MainWindow.h"
#include "app/RandomNumbers.h"
#include "app/ScreenState.h"

namespace {

// The Patterns and Skipping Habit screens redraw through their own commands; the rest repaint
// their chart area.
void RedrawAfterNumberChange(TMainWindow* window) {
  if (ScreenState == ss_Patterns) {
    SendToMainWindow(window, cm_RedrawPatterns);
  } else if (ScreenState == ss_SkippingHabitTable) {
    SendToMainWindow(window, cm_RedrawSkipTable);
  } else {
    InvalidateChartArea(window);
  }
}

void RedrawAfterMenuChoice(TMainWindow* window) {
  if (ScreenState == ss_SkippingHabitTable) {
    SendToMainWindow(window, cm_RedrawSkipTable);
  } else {
    InvalidateChartArea(window);
  }
}

}  // namespace

void TMainWindow::NumberDown() {
  TestedNumber = TestedNumber <= 1 ? 26 : TestedNumber - 1;
  RedrawAfterNumberChange(this);
}

void TMainWindow::NumberUp() {
  TestedNumber = TestedNumber >= 26 ? 1 : TestedNumber + 1;
  RedrawAfterNumberChange(this);
}

void TMainWindow::ChooseWindow(int id) {
  DrawsToTest = static_cast<std::int16_t>(id - 716);
  InvalidateChartArea(this);
}

void TMainWindow::ChooseNumber(int id) {
  TestedNumber = static_cast<std::int16_t>(id - 600);
  RedrawAfterMenuChoice(this);
}

void TMainWindow::ChooseDrawsToTest(int id) {
  DrawsToTest = static_cast<std::int16_t>(id - 100);
  RedrawAfterMenuChoice(this);
}

void TMainWindow::GenerateRandomNumbers() {
  // The repaint runs after this handler returns, so it shows the new set.
  InvalidateChartArea(this);
  PickRandomNumbers();
}
