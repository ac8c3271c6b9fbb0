// Paint and composition costs: the main window, the frame, the Random Numbers Generator screen.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/QuintaraApp.h"
#include "app/RandomSource.h"
#include "app/ScreenState.h"
#include "framework/Desktop.h"
#include "framework/HeadlessDriver.h"
#include "startup/ProgramStartup.h"

namespace {

// The whole program on a headless desktop, started as quintara starts it, with a fixed clock.
class Program {
 public:
  Program() {
    SetTimeOfDayClock([] { return std::int64_t{45'296'000}; });
    app_ = StartHeadless(BuiltInDraws{}).app;
  }
  ~Program() {
    app_.reset();
    SetTimeOfDayClock({});
  }
  Desktop& desktop() { return app_->GetDesktop(); }

 private:
  std::unique_ptr<TQuintaraApp> app_;
};

// The whole client area invalidated with erase, then painted as the message loop would.
void BM_MainWindowFullPaint(benchmark::State& state) {
  Program program;
  TWindow* main = program.desktop().MainWindow();
  for (auto _ : state) {
    InvalidateRect(main, nullptr, true);
    program.desktop().RunUntilIdle();
  }
}
BENCHMARK(BM_MainWindowFullPaint);

// What presenting costs after a window changed: border, caption, menu bar, client, buttons.
void BM_FrameComposition(benchmark::State& state) {
  Program program;
  TWindow* main = program.desktop().MainWindow();
  int n = 0;
  for (auto _ : state) {
    main->Client().Set(n % 638, 0, (n & 1) ? LightGrey : Black);
    ++n;
    benchmark::DoNotOptimize(program.desktop().Frame().Pixels().data());
  }
}
BENCHMARK(BM_FrameComposition);

void BM_RandomNumbersGeneratorFullPaint(benchmark::State& state) {
  Program program;
  Drive(program.desktop()).PressButton(1009);
  program.desktop().RunUntilIdle();
  TWindow* screen = program.desktop().TopWindow();
  if (ScreenState != ss_RandomNumbersGenerator) state.SkipWithError("the screen did not open");
  for (auto _ : state) {
    InvalidateRect(screen, nullptr, true);
    program.desktop().RunUntilIdle();
  }
}
BENCHMARK(BM_RandomNumbersGeneratorFullPaint);

// The floor beside it: one fill of the whole client area.
void BM_ClientAreaFill(benchmark::State& state) {
  Surface client(638, 440);
  int n = 0;
  for (auto _ : state) {
    client.FillRect({0, 0, 638, 440}, (++n & 1) ? LightGrey : Magenta);
    benchmark::DoNotOptimize(client.Pixels().data());
  }
}
BENCHMARK(BM_ClientAreaFill);

}  // namespace
