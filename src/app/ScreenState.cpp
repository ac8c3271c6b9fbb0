// Storage of the shared screen state and selections.
#include "app/ScreenState.h"

#include <ostream>

ScreenId ScreenState = ss_MainWindow;
std::int16_t TestedNumber = 1;
std::int16_t DrawsToTest = 1;

std::ostream& operator<<(std::ostream& out, ScreenId screen) {
  return out << ScreenNumber(screen);
}
