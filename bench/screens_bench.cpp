// Full paint of every screen, with the built-in draws and with the largest history (32767 draws).
//
// One iteration is what the message loop does for a window uncovered in full: the whole client
// area invalidated with erase, then RunUntilIdle, which erases it to LightGrey and runs the
// screen's Paint on a paint canvas; the screens that end their paint with an immediate-canvas
// redraw (calendar, patterns, skip table, number pick) do that too, inside the same iteration.
// BM_ClientAreaFill, one fill of the whole client area, is the unit the paints are compared with;
// BM_Memset (a 638 x 440 buffer of 32-bit pixels) and BM_Memcpy (640 x 480 of them) are the
// machine's own limit, measured in the same run so that each paint's ratio to them is fair.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FairDraws.h"
#include "app/QuintaraApp.h"
#include "app/RandomSource.h"
#include "app/ScreenState.h"
#include "framework/Desktop.h"
#include "framework/HeadlessDriver.h"
#include "history/DrawHistory.h"
#include "startup/ProgramStartup.h"

namespace {

enum class History { BuiltIn, Largest };

// The whole program on a headless desktop, started as quintara starts it, with a fixed clock
// and the history loaded before the main window builds its tables from it.
class Program {
 public:
  explicit Program(History history) {
    SetTimeOfDayClock([] { return std::int64_t{45'296'000}; });
    app_ = StartHeadless(history == History::Largest ? StartingHistory{LargestHistory()}
                                                     : StartingHistory{BuiltInDraws{}})
               .app;
  }
  ~Program() {
    app_.reset();
    SetTimeOfDayClock({});
    LoadBuiltInHistory();
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  Desktop& desktop() { return app_->GetDesktop(); }

 private:
  std::unique_ptr<TQuintaraApp> app_;
};

struct Screen {
  ScreenId state;
  const char* name;
  std::vector<int> buttons;  // pressed on the main window, then on the screen that opens
};

// Opened as a user opens them: a main button, and for 11..13 their selection screen's proceed
// button, pressed with the cursor where the selection screen put it (chart and entry on the
// newest draw, graph on the first).
const std::vector<Screen>& Screens() {
  static const std::vector<Screen> screens{
      {ss_FrequencyAnalyzer, "FrequencyAnalyzer", {1000}},
      {ss_RegressionAnalyzer, "RegressionAnalyzer", {1001}},
      {ss_ConjunctionAnalyzer, "ConjunctionAnalyzer", {1002}},
      {ss_OverdueChart, "OverdueChart", {1003}},
      {ss_FrequencyChartSelect, "FrequencyChartSelect", {1004}},
      {ss_Patterns, "Patterns", {1005}},
      {ss_EntryDateSelect, "EntryDateSelect", {1006}},
      {ss_TrendGraphSelect, "TrendGraphSelect", {1007}},
      {ss_SkippingHabitTable, "SkippingHabitTable", {1008}},
      {ss_RandomNumbersGenerator, "RandomNumbersGenerator", {1009}},
      {ss_FrequencyChart, "FrequencyChart", {1004, 1020}},
      {ss_TrendGraph, "TrendGraph", {1007, 1020}},
      {ss_EnterNewData, "EnterNewData", {1006, 1020}},
  };
  return screens;
}

// One full paint. Not inlined, so that callgrind can count it alone:
// --toggle-collect='*PaintInFull*' with --benchmark_min_time=0 (one iteration).
[[gnu::noinline]] void PaintInFull(Desktop& desktop, TWindow* window) {
  InvalidateRect(window, nullptr, true);
  desktop.RunUntilIdle();
}

void FullPaint(benchmark::State& state, const Screen& screen, History history) {
  Program program(history);
  Desktop& desktop = program.desktop();
  for (int id : screen.buttons) {
    if (!Drive(desktop).PressButton(id)) {
      state.SkipWithError(("button " + std::to_string(id) + " could not be pressed").c_str());
      return;
    }
    desktop.RunUntilIdle();
  }
  if (ScreenState != screen.state) {
    state.SkipWithError(
        ("the screen did not open: ScreenState " + std::to_string(ScreenNumber(ScreenState)))
            .c_str());
    return;
  }
  TWindow* window = desktop.TopWindow();
  for (auto _ : state) {
    PaintInFull(desktop, window);
    benchmark::DoNotOptimize(window->Client().Pixels().data());
    benchmark::ClobberMemory();
  }
  state.counters["draws"] = TotalDraws;
}

// The unit: one fill of the whole 638 x 440 client area, as the erase before a full paint does.
[[gnu::noinline]] void FillClient(Surface& client, Colour colour) {
  client.FillRect(client.Bounds(), colour);
}

void BM_ClientAreaFill(benchmark::State& state) {
  Surface client(ClientWidth, ClientHeight);
  int n = 0;
  for (auto _ : state) {
    FillClient(client, (++n & 1) ? LightGrey : Magenta);
    benchmark::DoNotOptimize(client.Pixels().data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ClientAreaFill);

// The floor: the client area's bytes at 32 bits a pixel, set with memset.
void BM_Memset(benchmark::State& state) {
  std::vector<std::uint32_t> buffer(std::size_t{ClientWidth} * ClientHeight);
  int n = 0;
  for (auto _ : state) {
    std::memset(buffer.data(), ++n & 0xFF, buffer.size() * sizeof buffer[0]);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memset)->Unit(benchmark::kMicrosecond);

// A whole 640 x 480 frame of 32-bit pixels copied with memcpy.
void BM_Memcpy(benchmark::State& state) {
  std::vector<std::uint32_t> from(std::size_t{640} * 480, 0x00C0C0C0u), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof from[0]);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

// BM_FullPaint/<state>_<screen>/<draws>
const bool registered = [] {
  for (const Screen& screen : Screens()) {
    for (History history : {History::BuiltIn, History::Largest}) {
      char name[96];
      std::snprintf(name, sizeof name, "BM_FullPaint/%02d_%s/%s", ScreenNumber(screen.state),
                    screen.name, history == History::BuiltIn ? "1029" : "32767");
      benchmark::RegisterBenchmark(name, [&screen, history](benchmark::State& state) {
        FullPaint(state, screen, history);
      })->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

}  // namespace
