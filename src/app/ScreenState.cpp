// Storage of the shared screen state and selections.
#include "app/ScreenState.h"

std::int16_t ScreenState = ss_MainWindow;
std::int16_t TestedNumber = 1;
std::int16_t DrawsToTest = 1;
