// Start-up to the first frame shown, on SDL's offscreen driver: no history file (the built-in
// draws) and a history file of 32767 draws.
//
// One iteration does what quintara's main does up to its first Present: the instance lock, the
// resources, screens and history (PrepareProgram), the SDL window and its icon, the application
// and its main window, the first paint, the title, and the Present that shows the window. What
// comes before main (loading the process) is not in it; closing everything again is not timed.
//
// The data folders live in a temporary directory that is removed at the end. With
// QUINTARA_BENCH_DATA_HOME set, that directory is used instead and kept, so the 32767-draw file
// (in $QUINTARA_BENCH_DATA_HOME/largest/quintara/) can be handed to the real program.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "FairDraws.h"
#include "app/QuintaraApp.h"
#include "app/ScreenState.h"
#include "history/DrawHistory.h"
#include "history/HistoryStore.h"
#include "platform/DataPaths.h"
#include "platform/InstanceLock.h"
#include "platform/ProgramStartup.h"
#include "platform/SdlDesktop.h"
#include "resources/PictureResources.h"

namespace {

namespace fs = std::filesystem;

// <root>/builtin: a data home without a history file; <root>/largest: one with 32767 draws;
// <root>/run: the runtime folder that holds the instance lock.
class DataHomes {
 public:
  DataHomes() {
    if (const char* kept = std::getenv("QUINTARA_BENCH_DATA_HOME"); kept && *kept) {
      root_ = kept;
      keep_ = true;
    } else {
      std::string pattern = (fs::temp_directory_path() / "quintara-bench-XXXXXX").string();
      if (::mkdtemp(pattern.data()) == nullptr) return;
      root_ = pattern;
    }
    MakePrivateFolder(Builtin());
    MakePrivateFolder(Run());
    const fs::path file = Largest() / "quintara" / "history.sqlite3";
    if (fs::exists(file)) {
      largestReady_ = true;
    } else {
      MakePrivateFolder(file.parent_path());
      largestReady_ = ReplaceHistory(file.string(), LargestHistory()).saved;
    }
    LoadBuiltInHistory();
  }
  ~DataHomes() {
    std::error_code ignored;
    if (!keep_ && !root_.empty()) fs::remove_all(root_, ignored);
  }
  DataHomes(const DataHomes&) = delete;
  DataHomes& operator=(const DataHomes&) = delete;

  fs::path Builtin() const { return root_ / "builtin"; }
  fs::path Largest() const { return root_ / "largest"; }
  fs::path Run() const { return root_ / "run"; }
  bool LargestReady() const { return largestReady_; }

 private:
  fs::path root_;
  bool keep_ = false;
  bool largestReady_ = false;
};

DataHomes& Homes() {
  static DataHomes homes;
  return homes;
}

void StartToFirstFrame(benchmark::State& state, bool largest) {
  if (largest && !Homes().LargestReady()) {
    state.SkipWithError("the 32767-draw history file could not be written");
    return;
  }
  ::setenv("XDG_DATA_HOME", (largest ? Homes().Largest() : Homes().Builtin()).c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", Homes().Run().c_str(), 1);
  for (auto _ : state) {
    auto lock = std::make_unique<InstanceLock>();
    if (!lock->TryAcquire()) {
      state.SkipWithError("another instance holds the lock");
      break;
    }
    const StartupResult startup = PrepareProgram();
    if (!startup.ok) {
      state.SkipWithError(startup.message.c_str());
      break;
    }
    auto screen = std::make_unique<SdlDesktop>(SdlDesktopOptions{.headless = true});
    screen->SetIcon(LoadPictureResource("QT"));
    auto app = std::make_unique<TQuintaraApp>();
    Desktop& desktop = app->GetDesktop();
    screen->SetDragArea([&desktop](Point p) { return desktop.InDragArea(p); });
    // What TApplication::Run does before it first waits: start, paint, title, present.
    app->Start();
    desktop.RunUntilIdle();
    screen->SetTitle(desktop.Title());
    screen->Present(desktop.Frame());

    state.PauseTiming();
    if (TotalDraws != (largest ? MaxTotalDraws : 1029)) state.SkipWithError("wrong history");
    app.reset();
    screen.reset();
    lock.reset();
    state.ResumeTiming();
  }
  state.counters["draws"] = TotalDraws;
}

// The part of it that reads the history: resources, screens and the history file.
void Prepare(benchmark::State& state, bool largest) {
  if (largest && !Homes().LargestReady()) {
    state.SkipWithError("the 32767-draw history file could not be written");
    return;
  }
  ::setenv("XDG_DATA_HOME", (largest ? Homes().Largest() : Homes().Builtin()).c_str(), 1);
  for (auto _ : state) {
    const StartupResult startup = PrepareProgram();
    if (!startup.ok) {
      state.SkipWithError(startup.message.c_str());
      break;
    }
    benchmark::DoNotOptimize(TotalDraws);
  }
  state.counters["draws"] = TotalDraws;
}

// The program's share of a screen switch: from the click on a main-window button to the frame
// handed to the screen, as the message loop does it (paint, title, frame, compare, Present).
// Closing the screen again is not timed.
void ScreenSwitch(benchmark::State& state, int button) {
  ::setenv("XDG_DATA_HOME", Homes().Builtin().c_str(), 1);
  if (const StartupResult startup = PrepareProgram(); !startup.ok) {
    state.SkipWithError(startup.message.c_str());
    return;
  }
  SdlDesktop screen(SdlDesktopOptions{.headless = true, .scale = 1});
  DrawsToTest = 1;  // the last 312 draws: the screens open without asking
  TQuintaraApp app;
  Desktop& desktop = app.GetDesktop();
  app.Start();
  std::optional<Surface> presented;
  const auto show = [&] {
    desktop.RunUntilIdle();
    screen.SetTitle(desktop.Title());
    const Surface& frame = desktop.Frame();
    if (!presented || presented->Pixels() != frame.Pixels()) {
      screen.Present(frame);
      presented = frame;
    }
  };
  show();
  for (auto _ : state) {
    if (!desktop.PressButton(button) || ScreenState == 0) {
      state.SkipWithError("the screen did not open");
      break;
    }
    show();
    state.PauseTiming();
    const bool closed = desktop.PressButton(1013);  // the screen's button back to the main window
    show();
    state.ResumeTiming();
    if (!closed || ScreenState != 0) {
      state.SkipWithError("the screen did not close");
      break;
    }
  }
}

BENCHMARK_CAPTURE(ScreenSwitch, FrequencyAnalyzer, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ScreenSwitch, Patterns, 1005)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StartToFirstFrame, 1029, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartToFirstFrame, 32767, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Prepare, 1029, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Prepare, 32767, true)->Unit(benchmark::kMillisecond);

}  // namespace
