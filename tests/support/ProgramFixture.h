// A whole program on a headless desktop: the same start-up as quintara, driven step by step.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/QuintaraApp.h"
#include "app/RandomSource.h"
#include "app/ScreenState.h"
#include "framework/Desktop.h"
#include "framework/HeadlessDriver.h"
#include "history/DrawHistory.h"
#include "startup/ProgramStartup.h"

class ProgramTest : public ::testing::Test {
 protected:
  // A fixed clock reading keeps the random numbers, and so the pictures, the same on every run.
  static constexpr std::int64_t FixedClock = 45'296'000;

  void SetUp() override { Start(); }
  void TearDown() override {
    app_.reset();
    SetTimeOfDayClock({});
  }

  // The start-up of quintara over the history the fixture names, then the program.
  void Start() {
    SetTimeOfDayClock([] { return FixedClock; });
    HeadlessProgram program = StartHeadless(History());
    ASSERT_TRUE(program.app) << program.refusal;
    app_ = std::move(program.app);
  }
  // Ends the run and starts a new one.
  void Restart() {
    app_.reset();
    Start();
  }
  // Without a history file the program runs on the built-in draws.
  virtual StartingHistory History() { return BuiltInDraws{}; }

  Desktop& desktop() { return app_->GetDesktop(); }
  TApplication& app() { return *app_; }

  // Each step fails the test when it cannot be carried out, then lets the desktop paint.
  void Press(int id) {
    ASSERT_TRUE(Drive(desktop()).PressButton(id)) << "button " << id;
    desktop().RunUntilIdle();
  }
  void Choose(int id) {
    ASSERT_TRUE(Drive(desktop()).ChooseMenuItem(id)) << "menu item " << id;
    desktop().RunUntilIdle();
  }
  void ClickAt(int x, int y) {
    ASSERT_TRUE(Drive(desktop()).Click({x, y})) << "click " << x << "," << y;
    desktop().RunUntilIdle();
  }
  void Ok() {
    ASSERT_TRUE(Drive(desktop()).PressOk());
    desktop().RunUntilIdle();
  }

  // What the user sees: the whole frame, or the top window's client area with its buttons.
  const Surface& Frame() { return desktop().Frame(); }
  Surface Client() { return desktop().ComposedClient(); }

 private:
  std::unique_ptr<TQuintaraApp> app_;
};
