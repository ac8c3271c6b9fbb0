// The registered screens against what the program does with them: each opens as registered, and
// every id it registers, shows on a button or offers in its menu is bound in the message table.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "analyses/ConjunctionAnalyzer.h"
#include "analyses/Patterns.h"
#include "app/MainWindow.h"
#include "app/ScreenRegistry.h"
#include "app/ScreenState.h"
#include "archive/DateSelection.h"
#include "canvas/Canvas.h"
#include "entry/EntryData.h"
#include "framework/Button.h"
#include "framework/Dialog.h"
#include "framework/HeadlessDriver.h"
#include "framework/MessageTable.h"
#include "resources/DialogResources.h"
#include "resources/MenuResources.h"
#include "support/MenuCommandIds.h"
#include "support/ProgramFixture.h"

namespace {

class ScreenRegistryTest : public ProgramTest {
 protected:
  TWindow* Main() { return desktop().MainWindow(); }
  static bool Bound(const TWindow* window, MessageKind kind, int id) {
    return window->GetMessageTable().Find(kind, id) != nullptr;
  }
  // Every button of the window and every command of its menu resource has a binding.
  void ExpectEverythingBound(const TWindow* window, std::string_view menuName) {
    for (const auto& button : window->Buttons())
      EXPECT_TRUE(Bound(window, MessageKind::Button, button->Id())) << "button " << button->Id();
    const MenuResource* menu = FindMenuResource(menuName);
    ASSERT_NE(menu, nullptr) << menuName;
    for (int id : MenuCommandIds(*menu))
      EXPECT_TRUE(Bound(window, MessageKind::Command, id)) << "menu item " << id;
  }
  // Opens the screen as a user would: its main button, or its date selection screen's proceed
  // button.
  void Open(const ScreenRegistration& screen) {
    if (screen.over != ss_MainWindow) {
      const ScreenRegistration* selection = ScreenInState(screen.over);
      ASSERT_NE(selection, nullptr) << "the screen it follows is registered";
      ASSERT_NO_FATAL_FAILURE(Open(*selection));
      Press(1020);
    } else {
      Press(screen.button);
    }
  }
  void Leave() {
    while (desktop().TopWindow() != Main()) {
      const int exit = IsFollowOnState(ScreenState) ? 1017 : 1013;
      ASSERT_TRUE(Drive(desktop()).PressButton(exit)) << "state " << ScreenState;
      desktop().RunUntilIdle();
    }
  }
};

// A screen whose Install line is missing from program/Screens.cpp, or two that register one
// state (the second replaces the first), would otherwise go unseen: every other test passes.
TEST_F(ScreenRegistryTest, EveryScreenStateHasExactlyOneRegistration) {
  for (int number = 0; number < ScreenCount; ++number) {
    const ScreenId state = *ScreenOfNumber(number);
    int registered = 0;
    for (const ScreenRegistration& screen : RegisteredScreens())
      if (screen.state == state) ++registered;
    EXPECT_EQ(registered, state == ss_MainWindow ? 0 : 1) << "state " << state;
  }
  for (const ScreenRegistration& screen : RegisteredScreens())
    EXPECT_TRUE(ScreenOfNumber(ScreenNumber(screen.state)))
        << screen.title << ": state " << screen.state << " is past ScreenCount";
}

// What a screen shows besides its pixels: the selections and picks a repaint must keep.
auto Selections() {
  return std::make_tuple(ScreenState, TestedNumber, DrawsToTest, ConjunctionPickX, PatternsPickY,
                         CalendarIndex, EntryRow, EntryNumbers);
}

// Over every registered screen, with its selections moved off their start where it has any:
// its help item opens its dialog over it, and after OK the part the dialog covered is painted
// again, the screen shows what it showed, keeps its selections and has deleted the pens it made.
TEST_F(ScreenRegistryTest, HelpOpensItsDialogAndTheScreenRepaintsUnchanged) {
  using Step = std::function<void()>;
  const std::map<ScreenId, Step> moveSelections = {
      {ss_FrequencyAnalyzer, [this] { Press(720); }},
      {ss_RegressionAnalyzer, [this] { Choose(609); }},
      {ss_ConjunctionAnalyzer,
       [this] {
         ClickAt(22 * 13 + 39, 200);  // the bar of 13
         Press(720);
       }},
      {ss_OverdueChart, [] { TestedNumber = 8; }},
      {ss_Patterns, [this] { ClickAt(200, 170); }},
      {ss_SkippingHabitTable,
       [this] {
         Choose(612);
         Choose(104);
       }},
      {ss_FrequencyChartSelect, [this] { Press(1021); }},
      {ss_EntryDateSelect, [this] { Press(1022); }},
      {ss_TrendGraphSelect, [this] { Press(1022); }},
      {ss_EnterNewData,
       [this] {  // the last number of the stored draw taken out
         const EntryGridCell c = EntryCellOf(EntryNumbers[5]);
         ClickAt(c.frameLeft + 10, c.frameTop + 10);
       }},
  };
  for (const ScreenRegistration& screen : RegisteredScreens()) {
    SCOPED_TRACE(testing::Message() << "state " << screen.state << " " << screen.title);
    ASSERT_NO_FATAL_FAILURE(Open(screen));
    TWindow* top = desktop().TopWindow();
    const auto opened = Selections();
    if (const auto move = moveSelections.find(screen.state); move != moveSelections.end()) {
      ASSERT_NO_FATAL_FAILURE(move->second());
      EXPECT_NE(Selections(), opened) << "the steps move a selection";
    }
    const auto selections = Selections();
    const Surface before = Client();
    const int objects = LiveGdiObjects();
    Choose(screen.help);
    ASSERT_NE(desktop().Dialog(), nullptr);
    const DialogResource* help = FindDialogResource(DialogForCommand(screen.help));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(desktop().Dialog()->Template().caption, help->caption);
    EXPECT_NE(Client().Pixels(), before.Pixels()) << "the dialog stands over the screen";
    ASSERT_TRUE(Drive(desktop()).PressOk());
    EXPECT_EQ(desktop().Dialog(), nullptr);
    EXPECT_EQ(desktop().TopWindow(), top);
    EXPECT_FALSE(top->UpdateRect().Empty()) << "the uncovered part is painted again";
    EXPECT_TRUE(top->UpdateErases());
    desktop().RunUntilIdle();
    EXPECT_EQ(Client().Pixels(), before.Pixels());
    EXPECT_TRUE(Selections() == selections);
    EXPECT_EQ(LiveGdiObjects(), objects) << "the paint deletes the pens it makes";
    ASSERT_NO_FATAL_FAILURE(Leave());
  }
}

TEST_F(ScreenRegistryTest, EveryScreenOpensWithItsRegisteredStateTitleAndMenu) {
  ASSERT_FALSE(RegisteredScreens().empty());
  for (const ScreenRegistration& screen : RegisteredScreens()) {
    SCOPED_TRACE(testing::Message() << "state " << screen.state << " " << screen.title);
    EXPECT_TRUE(screen.button != 0 || screen.over != ss_MainWindow) << "something opens it";
    ASSERT_NO_FATAL_FAILURE(Open(screen));
    TWindow* top = desktop().TopWindow();
    EXPECT_EQ(ScreenState, screen.state);
    EXPECT_EQ(top->Title(), screen.title);
    // Over the main window, or a follow-on screen over the selection screen it follows.
    const std::vector<TWindow*> windows = desktop().Windows();
    ASSERT_EQ(windows.size(), screen.over == ss_MainWindow ? 2u : 3u);
    EXPECT_EQ(top->Parent(), windows[windows.size() - 2]);
    const MenuResource* menu = FindMenuResource(screen.menu);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(GetMenu(top), nullptr);
    EXPECT_EQ(GetMenu(top)->items.size(), menu->popups.size());
    // Its help item is on its menu and opens a help dialog; so does its item on the main menu.
    EXPECT_NE(FindMenuItem(*menu, screen.help), nullptr) << screen.help;
    EXPECT_FALSE(DialogForCommand(screen.help).empty()) << screen.help;
    if (screen.mainHelp != 0) {
      EXPECT_NE(FindMenuItem(*FindMenuResource("menum"), screen.mainHelp), nullptr);
      EXPECT_FALSE(DialogForCommand(screen.mainHelp).empty()) << screen.mainHelp;
    }
    ASSERT_NO_FATAL_FAILURE(Leave());
  }
}

// Every id that can reach a window has a binding in the window that receives it: a button goes
// to the window that owns it, a menu choice to the window whose menu it is, an internal command
// (a screen's redraw, cm_PickNumber, Ctrl+C ...) to the main window. A command left without a
// binding would otherwise be dropped without a word.
TEST_F(ScreenRegistryTest, EveryButtonMenuItemAndCommandHasABindingInTheWindowThatReceivesIt) {
  ExpectEverythingBound(Main(), "menum");
  for (int command = cm_RedrawCalendar; command < cm_InternalEnd; ++command)
    EXPECT_TRUE(Bound(Main(), MessageKind::Command, command)) << "internal command " << command;
  for (const ScreenRegistration& screen : RegisteredScreens()) {
    SCOPED_TRACE(testing::Message() << "state " << screen.state << " " << screen.title);
    if (screen.button != 0) {
      EXPECT_TRUE(Bound(Main(), MessageKind::Button, screen.button));
    }
    for (int command : {screen.mainHelp, screen.redraw}) {
      if (command != 0) {
        EXPECT_TRUE(Bound(Main(), MessageKind::Command, command)) << command;
      }
    }
    ASSERT_NO_FATAL_FAILURE(Open(screen));
    const TWindow* top = desktop().TopWindow();
    EXPECT_TRUE(Bound(top, MessageKind::Command, screen.help)) << "help " << screen.help;
    ExpectEverythingBound(top, screen.menu);
    ASSERT_NO_FATAL_FAILURE(Leave());
  }
}

}  // namespace
