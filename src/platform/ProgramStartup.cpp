// Installs the resources and screens and loads the draw history from the user's history file.
#include "platform/ProgramStartup.h"

#include "app/ResourceWiring.h"
#include "history/HistoryStore.h"
#include "platform/DataPaths.h"
#include "program/Screens.h"

StartupResult PrepareProgram() {
  InstallResources();
  InstallScreens();
  // No file yet: the built-in draws, and nothing is written until the first save. A file that
  // cannot be trusted stops the start, so it is never overwritten.
  const HistoryOpenResult history = OpenHistory(DefaultHistoryPath(ProcessEnv));
  if (history.state == HistoryFileState::Refused) return {false, history.message};
  return {};
}
