// Start-up to the first frame shown, on SDL's offscreen driver: no history file (the built-in
// draws) and a history file of 32767 draws.
//
// One iteration does what quintara's main does up to its first Present: the instance lock, the
// resources, screens and history read while the SDL window opens (PrepareProgramWhile), its icon,
// the application and its main window, the first paint, the title, and the Present that shows
// the window. BareSdlFirstFrame is the same for a bare SDL program that shows one frame. What
// comes before main (loading the process) is not in it; closing everything again is not timed.
//
// The data folders live in a temporary directory that is removed at the end. With
// QUINTARA_BENCH_DATA_HOME set, that directory is used instead and kept, so the 32767-draw file
// (in $QUINTARA_BENCH_DATA_HOME/largest/quintara/) can be handed to the real program.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "FairDraws.h"
#include "app/QuintaraApp.h"
#include "app/ScreenState.h"
#include "framework/HeadlessDriver.h"
#include "history/DrawHistory.h"
#include "history/HistoryStore.h"
#include "platform/FramePlacement.h"
#include "platform/SdlDesktop.h"
#include "resources/PictureResources.h"
#include "startup/DataPaths.h"
#include "startup/InstanceLock.h"
#include "startup/ProgramStartup.h"

namespace {

namespace fs = std::filesystem;

// Runs a callable when the scope ends, however it ends.
template <typename F>
class OnExit {
 public:
  explicit OnExit(F f) : f_(std::move(f)) {}
  ~OnExit() { f_(); }
  OnExit(const OnExit&) = delete;
  OnExit& operator=(const OnExit&) = delete;

 private:
  F f_;
};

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

// SDL's offscreen driver unless QUINTARA_BENCH_DISPLAY=1 asks for the display SDL finds (an X
// server under xvfb-run, say).
bool Headless() {
  const char* display = std::getenv("QUINTARA_BENCH_DISPLAY");
  return display == nullptr || std::string(display) != "1";
}

// The floor: a bare SDL program's way to its first frame, with the same window, renderer and
// texture as SdlDesktop and one 640 x 480 frame, shown the same way.
void BareSdlFirstFrame(benchmark::State& state) {
  std::vector<std::uint32_t> frame(std::size_t{640} * 480, 0x00C0C0C0u);
  for (auto _ : state) {
    if (Headless()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      state.SkipWithError(SDL_GetError());
      break;
    }
    // The same size as the program's window: the frame at the scale the program picks, the
    // largest whole one that leaves a margin.
    SDL_Rect usable{};
    const int scale =
        SDL_GetDisplayUsableBounds(0, &usable) == 0 ? DisplayScale(usable.w, usable.h) : 1;
    SDL_Window* window =
        SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale,
                         480 * scale, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XRGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, 640, 480)
                                    : nullptr;
    if (texture == nullptr) {
      state.SkipWithError(SDL_GetError());
      SDL_Quit();
      break;
    }
    SDL_UpdateTexture(texture, nullptr, frame.data(), 640 * 4);
    SDL_ShowWindow(window);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);

    state.PauseTiming();
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    state.ResumeTiming();
  }
}
BENCHMARK(BareSdlFirstFrame)->Unit(benchmark::kMillisecond);

// overlap false: the history is read first and the window opened after it, for comparison.
void StartToFirstFrame(benchmark::State& state, bool largest, bool overlap) {
  if (largest && !Homes().LargestReady()) {
    state.SkipWithError("the 32767-draw history file could not be written");
    return;
  }
  ::setenv("XDG_DATA_HOME", (largest ? Homes().Largest() : Homes().Builtin()).c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", Homes().Run().c_str(), 1);
  // How long the window took to open, and the history read and the window together.
  std::chrono::steady_clock::duration openTime{}, prepareTime{};
  for (auto _ : state) {
    auto lock = std::make_unique<InstanceLock>();
    if (lock->Acquire() != LockOutcome::Acquired) {
      state.SkipWithError("another instance holds the lock");
      break;
    }
    std::unique_ptr<SdlDesktop> screen;
    std::string noScreen;
    const auto open = [&] {
      const auto opening = std::chrono::steady_clock::now();
      const OnExit tally([&] { openTime += std::chrono::steady_clock::now() - opening; });
      try {
        screen = std::make_unique<SdlDesktop>(SdlDesktopOptions{.headless = Headless()});
      } catch (const std::exception& e) {
        noScreen = e.what();
      }
    };
    StartupResult startup;
    const auto preparing = std::chrono::steady_clock::now();
    if (overlap) {
      startup = PrepareProgramWhile(open);
    } else {
      startup = PrepareProgram();
      if (startup.ok) open();
    }
    prepareTime += std::chrono::steady_clock::now() - preparing;
    if (!screen) {
      state.SkipWithError(noScreen.c_str());
      break;
    }
    if (!startup.ok) {
      state.SkipWithError(startup.message.c_str());
      break;
    }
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
  const auto ms = [&](std::chrono::steady_clock::duration d) {
    return benchmark::Counter(std::chrono::duration<double, std::milli>(d).count(),
                              benchmark::Counter::kAvgIterations);
  };
  state.counters["open_ms"] = ms(openTime);
  state.counters["with_read_ms"] = ms(prepareTime);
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

// The same read on a thread of its own, as PrepareProgramWhile does it, with nothing beside it;
// faults counts the minor page faults of one read. _after_idle: each read follows 100 ms of
// sleep, as a program's start follows a quiet machine.
void PrepareOnThread(benchmark::State& state, bool largest, bool thread, bool idle) {
  if (largest && !Homes().LargestReady()) {
    state.SkipWithError("the 32767-draw history file could not be written");
    return;
  }
  ::setenv("XDG_DATA_HOME", (largest ? Homes().Largest() : Homes().Builtin()).c_str(), 1);
  long faults = 0;
  for (auto _ : state) {
    if (idle) {
      state.PauseTiming();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      state.ResumeTiming();
    }
    StartupResult startup;
    rusage before{}, after{};
    ::getrusage(RUSAGE_SELF, &before);
    if (thread) {
      std::thread reader([&] { startup = PrepareProgram(); });
      reader.join();
    } else {
      startup = PrepareProgram();
    }
    ::getrusage(RUSAGE_SELF, &after);
    faults += after.ru_minflt - before.ru_minflt;
    if (!startup.ok) {
      state.SkipWithError(startup.message.c_str());
      break;
    }
    benchmark::DoNotOptimize(TotalDraws);
  }
  state.counters["faults"] =
      benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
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
  SdlDesktop screen(SdlDesktopOptions{.headless = Headless(), .scale = 1});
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
    if (!Drive(desktop).PressButton(button) || ScreenState == ss_MainWindow) {
      state.SkipWithError("the screen did not open");
      break;
    }
    show();
    state.PauseTiming();
    const bool closed =
        Drive(desktop).PressButton(1013);  // the screen's button back to the main window
    show();
    state.ResumeTiming();
    if (!closed || ScreenState != ss_MainWindow) {
      state.SkipWithError("the screen did not close");
      break;
    }
  }
}

// A screen's first visit in the process, as a user's first click on its button meets it (code
// and data not yet in the caches, the screen's memory not yet touched): one iteration, so run
// one of these a process (bench/first_visit.sh).
BENCHMARK_CAPTURE(ScreenSwitch, FrequencyAnalyzer_first, 1000)
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ScreenSwitch, Patterns_first, 1005)->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ScreenSwitch, FrequencyAnalyzer, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ScreenSwitch, Patterns, 1005)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StartToFirstFrame, 1029, false, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartToFirstFrame, 32767, true, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartToFirstFrame, 1029_sequential, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartToFirstFrame, 32767_sequential, true, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Prepare, 1029, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Prepare, 32767, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PrepareOnThread, 32767_main, true, false, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PrepareOnThread, 32767_thread, true, true, false)->Unit(benchmark::kMillisecond);
// A fixed count: the paused sleeps make the library's own choice of iterations run for minutes.
BENCHMARK_CAPTURE(PrepareOnThread, 32767_main_after_idle, true, false, true)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PrepareOnThread, 32767_thread_after_idle, true, true, true)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
