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

void InstallScreens() {
  ClearScreenRegistry();
  InstallArchiveScreens();
  InstallEnterNewData();
  InstallRandomNumbersGenerator();
  InstallConjunctionAnalyzer();
  InstallOverdueChart();
  InstallFrequencyAnalyzer();
  InstallRegressionAnalyzer();
  InstallPatterns();
  InstallSkippingHabitTable();
  InstallFigureExport();
}
