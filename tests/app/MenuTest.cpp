// The main window's About and help items while screens open and close, and main buttons that
// a screen covers.
#include <vector>

#include "app/MainWindow.h"
#include "app/ScreenRegistry.h"
#include "framework/Button.h"
#include "framework/MessageTable.h"
#include "support/MenuCommandIds.h"
#include "support/ProgramFixture.h"

namespace {

// Every item of the main window's menu: About and each screen's help.
const std::vector<int> MainMenuItems = MenuCommandIds(*FindMenuResource("menum"));

class MainMenuTest : public ProgramTest {
 protected:
  TWindow* Main() { return desktop().MainWindow(); }
  bool Grayed(int id) {
    const TMenuItem* item = FindMenuItem(*GetMenu(Main()), id);
    EXPECT_NE(item, nullptr) << id;
    return item != nullptr && item->grayed;
  }
  // A button press as the main window's own button would deliver it.
  void PressOnMain(int id) {
    Main()->Dispatch({MessageKind::Button, id, {}});
    desktop().RunUntilIdle();
  }
};

TEST_F(MainMenuTest, EveryInstalledScreenGraysTheItemsAndItsExitEnablesThem) {
  ASSERT_NE(ScreenOpenedBy(1009), nullptr) << "the Random Numbers Generator is installed";
  int opened = 0;
  for (const ScreenRegistration& registered : RegisteredScreens()) {
    const int button = registered.button;
    if (button == 0) continue;  // a follow-on screen
    SCOPED_TRACE(testing::Message() << "main button " << button);
    for (int id : MainMenuItems) ASSERT_FALSE(Grayed(id)) << id;
    Press(button);
    ASSERT_NE(desktop().TopWindow(), Main()) << "a screen is open";
    EXPECT_NE(ScreenState, ss_MainWindow);
    for (int id : MainMenuItems) EXPECT_TRUE(Grayed(id)) << id;
    Press(1013);
    EXPECT_EQ(ScreenState, ss_MainWindow);
    EXPECT_EQ(desktop().TopWindow(), Main());
    for (int id : MainMenuItems) EXPECT_FALSE(Grayed(id)) << id;
    ++opened;
  }
  EXPECT_GE(opened, 1);
}

TEST_F(MainMenuTest, AfterExitEveryItemCanBeChosenAgain) {
  Press(1009);
  Press(1013);
  for (int id : MainMenuItems) {
    Choose(id);
    EXPECT_NE(desktop().Dialog(), nullptr) << id;
    Ok();
  }
}

TEST_F(MainMenuTest, AMainButtonPressedWhileAScreenIsOpenDoesNothing) {
  Press(1009);
  TWindow* screen = desktop().TopWindow();
  const std::vector<TWindow*> windows = desktop().Windows();
  // A marker: a handler that ignored the open screen would gray item 12 again.
  EnableMenuItem(GetMenu(Main()), 12, MF_ENABLED);
  for (const ScreenRegistration& registered : RegisteredScreens()) {
    const int button = registered.button;
    if (button == 0) continue;
    SCOPED_TRACE(testing::Message() << "main button " << button);
    PressOnMain(button);
    EXPECT_EQ(ScreenState, ss_RandomNumbersGenerator);
    EXPECT_EQ(desktop().Windows(), windows) << "no screen opened";
    EXPECT_EQ(desktop().TopWindow(), screen);
    EXPECT_FALSE(Grayed(12));
    for (int id : MainMenuItems) {
      if (id != 12) {
        EXPECT_TRUE(Grayed(id)) << id;
      }
    }
  }
}

TEST_F(MainMenuTest, ExitProgramWhileTheRandomNumbersGeneratorIsOpenKeepsTheProgramRunning) {
  Press(1009);
  TWindow* screen = desktop().TopWindow();
  PressOnMain(1010);
  ASSERT_NE(Main(), nullptr);
  EXPECT_TRUE(Main()->IsWindow());
  EXPECT_EQ(desktop().TopWindow(), screen);
  EXPECT_EQ(ScreenState, ss_RandomNumbersGenerator);
  // A click where the main window's Exit Program button stands reaches the screen instead.
  EXPECT_EQ(desktop().MainWindow()->FindButton(1010)->Bounds(), (Rect{259, 250, 379, 320}));
  ClickAt(319, 285);
  EXPECT_NE(Main(), nullptr);
  EXPECT_EQ(desktop().TopWindow(), screen);
  // Back on the main window the same button ends the program.
  Press(1013);
  Press(1010);
  EXPECT_EQ(Main(), nullptr);
}

}  // namespace
