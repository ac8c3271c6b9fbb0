// Registration of the archive screens and of their handlers in the shared message table.
#include "archive/ArchiveScreens.h"

#include <memory>
#include <string>

#include "app/ScreenRegistry.h"
#include "app/ScreenState.h"
#include "archive/DateSelectScreen.h"
#include "archive/FrequencyChartScreen.h"
#include "archive/TrendGraphScreen.h"

// Fills the screen registry with the archive screens and routes their shared buttons and commands
// to the date selection functions. A selection screen is tied to a main button by id, while a
// chart has no button and names its selection state in over. The shared handlers are registered
// once for the three selection screens and rely on ScreenState to tell which one is meant.
void InstallDateSelection() {
  RegisterButtonHandler(1020, 1020, [](TMainWindow& w, int) { ProceedFromDateSelection(w); });
  // The id is passed through here because it alone says which step to take; the buttons and both
  // menu ranges share the one function.
  RegisterButtonHandler(1021, 1026, StepDateSelection);
  RegisterCommandHandler(301, 304, StepDateSelection);
  RegisterCommandHandler(401, 404, StepDateSelection);
  RegisterButtonHandler(1017, 1017, [](TMainWindow& w, int) { ReturnToDateSelection(w); });
  RegisterCommandHandler(cm_RedrawCalendar, cm_RedrawCalendar,
                         [](TMainWindow& w, int) { RedrawCalendarOf(w); });
}

void InstallFrequencyChart() {
  RegisterScreen({.state = ss_FrequencyChartSelect,
                  .button = 1004,
                  .place = {"Frequency Chart", 90, 390, 229, 35},
                  .title = "Frequency Chart - Select Date",
                  .menu = "menu5",
                  .help = 1131,
                  .mainHelp = 113,
                  .redraw = cm_RedrawCalendar,
                  .factory = FactoryOf<TFrequencyChartSelect>()});
  // With redraw left at 0, a change of the tested number invalidates the chart area instead of
  // sending a command.
  RegisterScreen({.state = ss_FrequencyChart,
                  .over = ss_FrequencyChartSelect,
                  .title = "Frequency Chart",
                  .menu = "menu_1",
                  .help = 1132,
                  .factory = FactoryOf<TFrequencyChart>()});
}

void InstallTrendGraph() {
  // The help id also names the menu item that is grayed while the graph is open and enabled again
  // on return.
  RegisterScreen({.state = ss_TrendGraphSelect,
                  .button = 1007,
                  .place = {"Archives + Trend Analyses", 359, 320, 229, 35},
                  .title = "Archives - Trend Graph Select Date",
                  .menu = "menu8",
                  .help = 1161,
                  .mainHelp = 116,
                  .redraw = cm_RedrawCalendar,
                  .factory = FactoryOf<TTrendGraphSelect>()});
  // While ScreenState is 8, button 1020 finds this entry by over == 8; from state 12, button 1017
  // reads over and sets ScreenState back to 8.
  RegisterScreen({.state = ss_TrendGraph,
                  .over = ss_TrendGraphSelect,
                  .title = "Trend Graph",
                  .menu = "menu_2",
                  .help = 1162,
                  .factory = FactoryOf<TTrendGraph>()});
}

void InstallEntryDateSelect() {
  // Button 1020 does nothing on this screen until some registration names ss_EntryDateSelect in
  // its over field.
  RegisterScreen({.state = ss_EntryDateSelect,
                  .button = 1006,
                  .place = {"Enter or Change Data", 339, 355, 229, 35},
                  .title = "Enter New or Change Old Data - Select Date",
                  .menu = "menu7",
                  .help = 1151,
                  .mainHelp = 115,
                  .redraw = cm_RedrawCalendar,
                  .factory = FactoryOf<TEntryDateSelect>()});
}
