// Installs the resources and screens, loads the draw history and starts the program headless.
#include "startup/ProgramStartup.h"

#include <csignal>
#include <exception>
#include <optional>
#include <thread>

#include "app/ResourceWiring.h"
#include "app/ScreenState.h"
#include "archive/DateSelection.h"
#include "history/HistoryRecovery.h"
#include "program/Screens.h"
#include "startup/DataPaths.h"

namespace {

// The selections as a new process has them, so that a second start in one process (a test's
// restart) begins where quintara begins.
void FreshSelections() {
  DrawsToTest = 1;
  CalendarIndex = 0;
  SelectableDraws = 0;
  EntryRow = RingDrawSlots;
  EntryTotal = 0;
  SelectedDateText.clear();
  SelectedDateCountText.clear();
}

void InstallProgram() {
  InstallResources();
  InstallScreens();
  FreshSelections();
}

StartupResult LoadHistoryFile(const HistoryFileAt& file) {
  // No file yet: the built-in draws, and nothing is written until the first save. A file that
  // cannot be trusted stops the start, so it is never overwritten.
  const HistoryOpenResult history = OpenHistory(file.path, file.options);
  if (history.state == HistoryFileState::Refused) {
    return {false, history.message + "\n\n" + RecoveryAdvice(file.path)};
  }
  return {};
}

// The user's history file; nullopt when there is no data folder to hold it.
std::optional<HistoryFileAt> UsersHistoryFile() {
  std::string path = DefaultHistoryPath(ProcessEnv);
  if (path.empty()) return std::nullopt;
  return HistoryFileAt{std::move(path)};
}

}  // namespace

StartupResult PrepareProgram(const StartingHistory& history) {
  std::optional<HistoryFileAt> file;
  if (std::holds_alternative<UsersHistory>(history)) {
    // Without a place for the file every save would fail later; say so now.
    file = UsersHistoryFile();
    if (!file) return {false, NoHomeFolderMessage};
  } else if (const auto* at = std::get_if<HistoryFileAt>(&history)) {
    file = *at;
  }
  InstallProgram();
  if (file) return LoadHistoryFile(*file);
  if (const auto* draws = std::get_if<std::vector<DrawRecord>>(&history)) {
    if (!LoadHistory(*draws)) return {false, "the draws do not load"};
    return {};
  }
  LoadBuiltInHistory();
  return {};
}

// The history file is most of the start-up with a large history, and opening a window is most
// of it without: done side by side, the first frame waits only for the longer of the two.
StartupResult PrepareProgramWhile(const std::function<void()>& meanwhile,
                                  const std::function<void()>& afterHistory) {
  const std::optional<HistoryFileAt> file = UsersHistoryFile();
  if (!file) return {false, NoHomeFolderMessage};
  InstallProgram();
  StartupResult result;
  std::exception_ptr readFailed, failed;
  std::thread reader([&] {
    try {
      result = LoadHistoryFile(*file);
      if (result.ok && afterHistory) afterHistory();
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

HeadlessProgram StartHeadless(const StartingHistory& history) {
  const StartupResult prepared = PrepareProgram(history);
  if (!prepared.ok) return {nullptr, prepared.message};
  auto app = std::make_unique<TQuintaraApp>();
  if (!app->Start()) return {nullptr, "the program did not start"};
  app->GetDesktop().RunUntilIdle();
  return {std::move(app), {}};
}

void IgnoreFileSizeSignal() {
  std::signal(SIGXFSZ, SIG_IGN);
}
