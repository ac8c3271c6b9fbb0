// The program's screens, installed once at start-up.
#include "program/Screens.h"

#include "analyses/ConjunctionAnalyzer.h"
#include "analyses/FrequencyAnalyzer.h"
#include "analyses/OverdueChart.h"
#include "analyses/Patterns.h"
#include "analyses/RandomNumbersGenerator.h"
#include "analyses/RegressionAnalyzer.h"
#include "analyses/SkippingHabitTable.h"
#include "app/ScreenRegistry.h"
#include "archive/ArchiveScreens.h"
#include "entry/EnterNewData.h"
#include "program/FigureExport.h"

// The screens register in the order of their buttons on the main window, which is the order
// Tab takes through them.
void InstallScreens() {
  ClearScreenRegistry();
  InstallDateSelection();
  InstallFrequencyAnalyzer();
  InstallRegressionAnalyzer();
  InstallConjunctionAnalyzer();
  InstallOverdueChart();
  InstallFrequencyChart();
  InstallPatterns();
  InstallSkippingHabitTable();
  InstallTrendGraph();
  InstallEntryDateSelect();
  InstallEnterNewData();
  InstallRandomNumbersGenerator();
  InstallFigureExport();
}
