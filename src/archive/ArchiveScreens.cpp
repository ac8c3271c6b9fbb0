// Registration of the archive screens and of their handlers in the shared message table.
#include "archive/ArchiveScreens.h"

#include <memory>
#include <string>

#include "app/ScreenRegistry.h"
#include "app/ScreenState.h"
#include "archive/DateSelectScreen.h"
#include "archive/FrequencyChartScreen.h"
#include "archive/TrendGraphScreen.h"


void InstallArchiveScreens() {
  RegisterScreen(1004, FactoryOf<TFrequencyChartSelect>());
  RegisterScreen(1006, FactoryOf<TEntryDateSelect>());
  RegisterScreen(1007, FactoryOf<TTrendGraphSelect>());
  RegisterFollowOnScreen(ss_FrequencyChartSelect, FactoryOf<TFrequencyChart>());
  RegisterFollowOnScreen(ss_TrendGraphSelect, FactoryOf<TTrendGraph>());

  RegisterButtonHandler(1020, 1020, [](TMainWindow& w, int) { ProceedFromDateSelection(w); });
  RegisterButtonHandler(1021, 1026, StepDateSelection);
  RegisterCommandHandler(301, 304, StepDateSelection);
  RegisterCommandHandler(401, 404, StepDateSelection);
  RegisterButtonHandler(1017, 1017, [](TMainWindow& w, int) { ReturnToDateSelection(w); });
  RegisterCommandHandler(cm_RedrawCalendar, cm_RedrawCalendar,
                         [](TMainWindow& w, int) { RedrawCalendarOf(w); });
}
