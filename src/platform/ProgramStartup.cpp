// Installs the resources and screens and loads the draw history.
#include "platform/ProgramStartup.h"

#include "app/ResourceWiring.h"
#include "history/DrawHistory.h"
#include "program/Screens.h"

StartupResult PrepareProgram() {
  InstallResources();
  InstallScreens();
  LoadBuiltInHistory();
  return {};
}
