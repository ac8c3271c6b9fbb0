// Every screen state keeps its frame lines whole: no text or redraw overwrites a pixel of the
// client frame, the skip table's grid, the calendar or a panel.
//
// A walk over the program opens every screen from the main window and its follow-on screens,
// chooses every number with every option, every other menu item (the help dialogs stay open for
// one check), presses every button but Exit a few times, runs the calendars to both ends, and
// after each step and after a full repaint of the screen looks at its frame lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/ScreenRegistry.h"
#include "entry/EntryData.h"
#include "framework/Button.h"
#include "framework/Dialog.h"
#include "framework/HeadlessDriver.h"
#include "framework/Menu.h"
#include "support/FrameLines.h"
#include "support/MenuCommandIds.h"
#include "support/ProgramFixture.h"

namespace {

bool IsNumberCommand(int id) {
  return id >= 601 && id <= 626;
}
bool IsOptionCommand(int id) {
  return id >= 101 && id <= 106;
}
bool IsCalendarCommand(int id) {
  return id >= 301 && id <= 404;
}

class FrameLinesTest : public ProgramTest {
 protected:
  // The window the screen draws on: the top one beneath any dialog.
  TWindow* Screen() {
    TWindow* screen = nullptr;
    for (TWindow* w : desktop().Windows())
      if (dynamic_cast<TDialog*>(w) == nullptr) screen = w;
    return screen;
  }

  void ExpectWhole(const std::string& step) {
    const std::string fault = frame_lines::FaultInFrameLines(Screen()->Client(), ScreenState);
    EXPECT_TRUE(fault.empty()) << "after " << step << ": " << fault;
  }

  void ExpectWholeAfterRepaint(const std::string& step) {
    InvalidateRect(Screen(), nullptr, true);
    desktop().RunUntilIdle();
    ExpectWhole(step + " and a full repaint");
  }

  // One step; when it opened another screen, that one is walked too and left by Exit.
  void Step(const std::string& what, int depth, bool done) {
    if (!done) return;
    desktop().RunUntilIdle();
    ExpectWhole(what);
    if (desktop().Dialog() != nullptr) {
      ASSERT_TRUE(Drive(desktop()).PressOk());
      desktop().RunUntilIdle();
      ExpectWhole(what + " and OK");
    }
    if (Screen() != current_.back() && depth < 2 && ScreenState != ss_MainWindow)
      WalkOpenScreen(depth + 1);
  }

  static std::string At(const std::string& what, int x, int y) {
    return what + " at " + std::to_string(x) + "," + std::to_string(y);
  }

  void Choose(int id, int depth) {
    Step("menu " + std::to_string(id), depth, Drive(desktop()).ChooseMenuItem(id));
  }

  void WalkOpenScreen(int depth) {
    TWindow* screen = Screen();
    current_.push_back(screen);
    const std::string name = "\"" + screen->Title() + "\"";
    ExpectWhole("opening " + name);
    ExpectWholeAfterRepaint("opening " + name);

    std::vector<int> ids, numbers, options, others;
    if (screen->Attr.Menu != nullptr) AddMenuCommandIds(screen->Attr.Menu->items, ids);
    for (int id : ids)
      (IsNumberCommand(id) ? numbers : IsOptionCommand(id) ? options : others).push_back(id);
    if (options.empty()) options.push_back(0);
    for (int option : options) {
      if (option != 0) Choose(option, depth);
      for (int number : numbers) Choose(number, depth);
    }
    ExpectWholeAfterRepaint("every number of " + name);
    for (int id : others) {
      // The calendar runs to its ends: 1000 draws at a time, then by every step.
      const int times = IsCalendarCommand(id) ? (id == 304 || id == 404 ? 40 : 3) : 1;
      for (int i = 0; i < times && Screen() == screen; ++i) Choose(id, depth);
      if (Screen() != screen) break;
    }
    if (Screen() == screen) ExpectWholeAfterRepaint("the menus of " + name);

    // The screens that take clicks: picks on the Conjunction and Patterns charts, the number
    // grid of Enter New Data (each number picked, then picked again).
    if (ScreenState == ss_ConjunctionAnalyzer || ScreenState == ss_Patterns) {
      for (int x = 10; x < 630; x += 77)
        for (int y = 60; y < 380; y += 70)
          Step(At("click", x, y), depth, Drive(desktop()).Click({x, y}));
    }
    if (ScreenState == ss_EnterNewData) {
      for (int pass = 0; pass < 2; ++pass)
        for (int n = 1; n <= 26; ++n) {
          const EntryGridCell c = EntryCellOf(n);
          const int x = (c.frameLeft + c.frameRight) / 2, y = (c.frameTop + c.frameBottom) / 2;
          Step(At("click on number " + std::to_string(n), x, y), depth,
               Drive(desktop()).Click({x, y}));
        }
    }

    std::vector<int> buttons;
    for (const auto& b : screen->Buttons())
      if (b->Id() != 1013) buttons.push_back(b->Id());
    for (int id : buttons) {
      for (int i = 0; i < 3 && Screen() == screen; ++i)
        Step("button " + std::to_string(id), depth, Drive(desktop()).PressButton(id));
    }
    if (Screen() == screen) {
      ExpectWholeAfterRepaint("the buttons of " + name);
      if (depth > 0) Step("Exit", depth, Drive(desktop()).PressButton(1013));
    }
    current_.pop_back();
  }

  std::vector<TWindow*> current_;
};

TEST_F(FrameLinesTest, StayWholeOnEveryScreenAfterEveryStep) {
  std::vector<ScreenId> seen;
  for (const ScreenRegistration& registered : RegisteredScreens()) {
    const int button = registered.button;
    if (button == 0) continue;
    SCOPED_TRACE(testing::Message() << "main button " << button);
    current_ = {desktop().MainWindow()};
    if (!Drive(desktop()).PressButton(button)) continue;
    desktop().RunUntilIdle();
    if (Screen() == desktop().MainWindow()) continue;
    seen.push_back(ScreenState);
    WalkOpenScreen(1);
    while (Screen() != desktop().MainWindow() && Drive(desktop()).PressButton(1013))
      desktop().RunUntilIdle();
  }
  // The walk reached every screen of a main button.
  for (const ScreenRegistration& registered : RegisteredScreens()) {
    if (registered.button == 0) continue;
    EXPECT_NE(std::find(seen.begin(), seen.end(), registered.state), seen.end())
        << registered.state;
  }
}

TEST_F(FrameLinesTest, EveryRegisteredScreenHasLinesAndTheCheckSeesAMissingPixel) {
  ASSERT_FALSE(RegisteredScreens().empty());
  for (const ScreenRegistration& registered : RegisteredScreens()) {
    const ScreenId state = registered.state;
    SCOPED_TRACE(state);
    const auto& pixels = frame_lines::PixelsOf(state);
    ASSERT_FALSE(pixels.empty());
    Surface client(frame_lines::ClientWidth, frame_lines::ClientHeight, LightGrey);
    frame_lines::DrawLines(client, frame_lines::LinesOf(state));
    EXPECT_EQ(frame_lines::FaultInFrameLines(client, state), "");
    // A text cell drawn over the right-hand frame, as a too-wide text at x 570 would.
    client.FillRect({620, 100, 636, 116}, LightGrey);
    EXPECT_NE(frame_lines::FaultInFrameLines(client, state), "");
  }
}

// A screen whose lines are not listed fails the check instead of passing with nothing to check;
// the main window alone has none.
TEST(FrameLines, AStateWithoutLinesFailsTheCheck) {
  const Surface blank(frame_lines::ClientWidth, frame_lines::ClientHeight, LightGrey);
  EXPECT_EQ(frame_lines::FaultInFrameLines(blank, ss_MainWindow), "");
  const std::string fault = frame_lines::FaultInFrameLines(blank, ScreenId{14});  // not written
  EXPECT_NE(fault.find("ScreenState 14 has no frame lines"), std::string::npos) << fault;
}

}  // namespace
