// Installs the resources and screens and loads the draw history from the user's history file.
#include "platform/ProgramStartup.h"

#include <csignal>
#include <exception>
#include <thread>

#include "app/ResourceWiring.h"
#include "history/HistoryStore.h"
#include "platform/DataPaths.h"
#include "program/Screens.h"

namespace {

StartupResult LoadHistoryFile(const std::string& path) {
  // No file yet: the built-in draws, and nothing is written until the first save. A file that
  // cannot be trusted stops the start, so it is never overwritten.
  const HistoryOpenResult history = OpenHistory(path);
  if (history.state == HistoryFileState::Refused) return {false, history.message};
  return {};
}

}  // namespace

StartupResult PrepareProgram() {
  const std::string path = DefaultHistoryPath(ProcessEnv);
  // Without a place for the file every save would fail later; say so now.
  if (path.empty()) return {false, NoHomeFolderMessage};
  InstallResources();
  InstallScreens();
  return LoadHistoryFile(path);
}

// The history file is most of the start-up with a large history, and opening a window is most
// of it without: done side by side, the first frame waits only for the longer of the two.
StartupResult PrepareProgramWhile(const std::function<void()>& meanwhile) {
  const std::string path = DefaultHistoryPath(ProcessEnv);
  if (path.empty()) return {false, NoHomeFolderMessage};
  InstallResources();
  InstallScreens();
  StartupResult result;
  std::exception_ptr readFailed, failed;
  std::thread reader([&] {
    try {
      result = LoadHistoryFile(path);
    } catch (...) {
      readFailed = std::current_exception();
    }
  });
  try {
    meanwhile();
  } catch (...) {
    failed = std::current_exception();
  }
  reader.join();
  if (readFailed) std::rethrow_exception(readFailed);
  if (failed) std::rethrow_exception(failed);
  return result;
}

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }
