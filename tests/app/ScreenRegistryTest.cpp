// The registered screens against what the program does with them: each opens as registered, and
// every id it registers, shows on a button or offers in its menu is bound in the message table.
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/ScreenRegistry.h"
#include "app/ScreenState.h"
#include "framework/Button.h"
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

TEST_F(ScreenRegistryTest, EveryScreenOpensWithItsRegisteredStateTitleAndMenu) {
  ASSERT_FALSE(RegisteredScreens().empty());
  for (const ScreenRegistration& screen : RegisteredScreens()) {
    SCOPED_TRACE(testing::Message() << "state " << screen.state << " " << screen.title);
    EXPECT_TRUE(screen.button != 0 || screen.over != ss_MainWindow) << "something opens it";
    ASSERT_NO_FATAL_FAILURE(Open(screen));
    TWindow* top = desktop().TopWindow();
    EXPECT_EQ(ScreenState, screen.state);
    EXPECT_EQ(top->Title(), screen.title);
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
