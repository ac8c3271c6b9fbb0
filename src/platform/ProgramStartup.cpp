// Installs the resources and screens and loads the draw history from the user's history file.
#include "platform/ProgramStartup.h"

#include <csignal>

#include "app/ResourceWiring.h"
#include "history/HistoryStore.h"
#include "platform/DataPaths.h"
#include "program/Screens.h"

StartupResult PrepareProgram() {
  const std::string path = DefaultHistoryPath(ProcessEnv);
  // Without a place for the file every save would fail later; say so now.
  if (path.empty()) return {false, NoHomeFolderMessage};
  InstallResources();
  InstallScreens();
  // No file yet: the built-in draws, and nothing is written until the first save. A file that
  // cannot be trusted stops the start, so it is never overwritten.
  const HistoryOpenResult history = OpenHistory(path);
  if (history.state == HistoryFileState::Refused) return {false, history.message};
  return {};
}

void IgnoreFileSizeSignal() {
  std::signal(SIGXFSZ, SIG_IGN);
}
