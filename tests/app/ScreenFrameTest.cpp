// The frame the screens share: covering the main window, the window attributes, the main
// window's repaint when a screen closes, Number UP / DOWN, and the main window's picture.
#include "app/MainWindow.h"
#include "app/ScreenRegistry.h"
#include "framework/Button.h"
#include "framework/HeadlessDriver.h"
#include "framework/MessageTable.h"
#include "support/Golden.h"
#include "support/ProgramFixture.h"

namespace {

class ScreenFrameTest : public ProgramTest {
 protected:
  TWindow* Main() { return desktop().MainWindow(); }
};

TEST_F(ScreenFrameTest, MainWindowGolden) {
  EXPECT_GOLDEN(Frame(), "app_main_window");
}

TEST_F(ScreenFrameTest, MainWindowAttributes) {
  EXPECT_EQ(Main()->Attr.Style, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
  EXPECT_EQ(Main()->FrameRect(), (Rect{0, 0, 640, 480}));
  EXPECT_EQ(Main()->Title(), "Quintara Lottery Analyzer");
}

TEST_F(ScreenFrameTest, EveryInstalledScreenCoversTheMainWindowExactly) {
  for (const ScreenRegistration& registered : RegisteredScreens()) {
    const int button = registered.button;
    if (button == 0) continue;  // a follow-on screen
    SCOPED_TRACE(testing::Message() << "main button " << button);
    Press(button);
    TWindow* screen = desktop().TopWindow();
    ASSERT_NE(screen, Main());
    EXPECT_EQ(screen->Parent(), Main());
    EXPECT_EQ(screen->Attr.Style, WS_POPUP | WS_VISIBLE | WS_CAPTION);
    EXPECT_EQ((Rect{screen->Attr.X, screen->Attr.Y, screen->Attr.W, screen->Attr.H}),
              (Rect{0, 0, 640, 480}));
    EXPECT_EQ(screen->FrameRect(), Main()->FrameRect());
    EXPECT_EQ(screen->ClientBounds(), Main()->ClientBounds());
    EXPECT_EQ(screen->Class(), Main()->Class()) << "one window class for all";
    EXPECT_NE(screen->Attr.Menu, nullptr);
    Press(1013);
  }
}

TEST_F(ScreenFrameTest, LeavingAScreenRepaintsTheMainWindowAsItWas) {
  const Surface before = Frame();
  Press(1009);
  // While the screen is open the main window sits unseen beneath it.
  EXPECT_NE(Frame().Pixels(), before.Pixels());
  ASSERT_TRUE(Drive(desktop()).PressButton(1013));
  EXPECT_EQ(Main()->UpdateRect(), Main()->ClientBounds()) << "uncovered in full";
  EXPECT_TRUE(Main()->UpdateErases());
  desktop().RunUntilIdle();
  EXPECT_EQ(Frame().Pixels(), before.Pixels());
}

// Exit (1013) closes the open screen in any state but those of the three screens opened over a
// date selection screen, whose leaving goes back to that screen instead. A screen added later,
// with a state past 13, must get a working Exit.
TEST_F(ScreenFrameTest, ExitClosesAScreenUnlessItIsAFollowOnScreen) {
  if (ScreenOpenedBy(1009) == nullptr)
    GTEST_SKIP() << "the Random Numbers Generator is not installed";
  struct Case {
    ScreenId state;
    bool closes;
  };
  // ScreenId{14} and ScreenId{30} stand for screens not written yet.
  for (const Case c :
       {Case{ss_RandomNumbersGenerator, true}, Case{ScreenId{14}, true}, Case{ScreenId{30}, true},
        Case{ss_FrequencyChart, false}, Case{ss_TrendGraph, false}, Case{ss_EnterNewData, false}}) {
    SCOPED_TRACE(testing::Message() << "ScreenState " << c.state);
    Press(1009);
    TWindow* screen = desktop().TopWindow();
    ASSERT_NE(screen, Main());
    ScreenState = c.state;
    ASSERT_TRUE(Drive(desktop()).PressButton(1013));
    desktop().RunUntilIdle();
    EXPECT_EQ(desktop().TopWindow() == Main(), c.closes);
    EXPECT_EQ(ScreenState, c.closes ? ss_MainWindow : c.state);
    if (!c.closes) {
      ScreenState = ss_RandomNumbersGenerator;
      Press(1013);
    }
  }
}

// Number DOWN (1015) and UP (1016) pressed on the screens that carry them: the Regression
// Analyzer repaints its chart area, the Skipping Habit Table redraws at once instead.
TEST_F(ScreenFrameTest, NumberUpAndDownWrapAround) {
  struct Case {
    int button, from, to;
  };
  const Case cases[] = {{1016, 26, 1},  {1015, 1, 26},  {1016, 1, 2},
                        {1015, 26, 25}, {1016, 13, 14}, {1015, 14, 13}};
  struct Screen {
    int mainButton;
    bool invalidatesChartArea;
  };
  int screens = 0;
  for (const Screen s : {Screen{1001, true}, Screen{1008, false}}) {
    if (ScreenOpenedBy(s.mainButton) == nullptr) continue;
    SCOPED_TRACE(testing::Message() << "screen of main button " << s.mainButton);
    Press(s.mainButton);
    TWindow* screen = desktop().TopWindow();
    ASSERT_NE(screen->FindButton(1015), nullptr);
    ASSERT_NE(screen->FindButton(1016), nullptr);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "button " << c.button << " from " << c.from);
      TestedNumber = static_cast<std::int16_t>(c.from);
      ASSERT_TRUE(Drive(desktop()).PressButton(c.button));
      EXPECT_EQ(TestedNumber, c.to);
      if (s.invalidatesChartArea) {
        EXPECT_EQ(screen->UpdateRect(), ChartArea);
        EXPECT_FALSE(screen->UpdateErases());
      } else {
        EXPECT_TRUE(screen->UpdateRect().Empty());
      }
      desktop().RunUntilIdle();
    }
    Press(1013);
    ++screens;
  }
  EXPECT_GE(screens, 1) << "a screen with Number DOWN / UP is installed";
}

}  // namespace
