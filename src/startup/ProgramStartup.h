// The start-up every program shares: resources, screens, fresh selections and the history.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "app/QuintaraApp.h"
#include "history/DrawHistory.h"
#include "history/HistoryStore.h"

struct StartupResult {
  bool ok = true;
  std::string message;  // why the program cannot start
};

// Where a start takes its draws from.
struct BuiltInDraws {};  // the built-in seed draws
struct UsersHistory {};  // the user's history file (DefaultHistoryPath), as quintara reads it
struct HistoryFileAt {   // a history file of the caller's; the built-in draws while there is none
  std::string path;
  StoreOptions options{};
};
using StartingHistory =
    std::variant<UsersHistory, BuiltInDraws, HistoryFileAt, std::vector<DrawRecord>>;

// Installs the resources and screens, gives the shared selections the values a new process
// has, and loads the history. Refused: without a data folder for the user's history ("no home
// folder: ..."), a history file that cannot be trusted (left as it is), draws that do not load.
StartupResult PrepareProgram(const StartingHistory& history = UsersHistory{});

// PrepareProgram with the user's history file read and checked on a thread of its own while
// `meanwhile` runs on this one (the platform opening its window); returns when both are done.
// `afterHistory`, when given, runs on the reader's thread once the history is in (the first
// frame painted while the window still opens). An exception from either comes out after both.
StartupResult PrepareProgramWhile(const std::function<void()>& meanwhile,
                                  const std::function<void()>& afterHistory = {});

// The whole program without a screen: PrepareProgram, then the application and its main
// window, painted once (the desktop run until idle). Driven step by step through its desktop.
struct HeadlessProgram {
  std::unique_ptr<TQuintaraApp> app;  // null when the start was refused
  std::string refusal;                // why
};
HeadlessProgram StartHeadless(const StartingHistory& history = UsersHistory{});

// Ignores SIGXFSZ, so that a write past the file size limit (ulimit -f) fails with EFBIG and is
// reported ("the file size limit was reached") instead of killing the process. Every program
// that writes the history calls it first.
void IgnoreFileSizeSignal();
