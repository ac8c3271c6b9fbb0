// The program's screens, installed once at start-up.
#include "program/Screens.h"

#include "app/ScreenRegistry.h"

void InstallScreens() {
  ClearScreenRegistry();
}
