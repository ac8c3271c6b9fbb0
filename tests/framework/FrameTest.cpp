// The composed frame: border, caption, boxes, client offset, title, drag area and closing.
#include "FrameworkTestWindows.h"
#include "framework/WindowFrame.h"

namespace {

class Frame : public DesktopTest {};

TEST_F(Frame, BorderCaptionMenuBarAndClientStandWhereTheyShould) {
  // Red differs from the green that Paint fills with, so red in the frame can only come from this
  // drawing and shows where client pixels land.
  Canvas* dc = GetDC(main);
  dc->FillRect({0, 0, ClientWidth, ClientHeight}, Red);
  ReleaseDC(main, dc);

  const Surface& frame = desktop.Frame();
  ASSERT_EQ(frame.Width(), FrameWidth);
  ASSERT_EQ(frame.Height(), FrameHeight);
  // The border is one pixel wide all round: row 0, row 479, column 0 and column 639.
  for (int x = 0; x < FrameWidth; ++x) {
    ASSERT_EQ(frame.At(x, 0), Black) << x;
    ASSERT_EQ(frame.At(x, 479), Black) << x;
  }
  for (int y = 0; y < FrameHeight; ++y) {
    ASSERT_EQ(frame.At(0, y), Black) << y;
    ASSERT_EQ(frame.At(639, y), Black) << y;
  }
  // Inside the border the caption takes rows 1 to 20 and the menu bar rows 21 to 38. The client
  // area starts at row 39, which leaves 440 rows above the bottom border.
  EXPECT_EQ(frame.At(40, 1), Navy);
  EXPECT_EQ(frame.At(600, 20), Navy);
  EXPECT_EQ(frame.At(300, 21), White);
  EXPECT_EQ(frame.At(300, 38), White);
  EXPECT_EQ(frame.At(1, 39), Red);     // client (0,0)
  EXPECT_EQ(frame.At(638, 478), Red);  // client (637,439)
}

TEST_F(Frame, ComposedClientShowsButtonsTheKeptPixelsDoNot) {
  main->AddButton(1003, "B", 100, 100, 60, 30);
  // A copy of the top window's client area with its buttons drawn in. The kept pixels hold only
  // what the window painted, so the button's black edge shows here and not in TopClient.
  const Surface composed = desktop.ComposedClient();
  ASSERT_EQ(composed.Width(), ClientWidth);
  ASSERT_EQ(composed.Height(), ClientHeight);
  EXPECT_EQ(composed.At(101, 100), Black);
  EXPECT_EQ(desktop.TopClient()->At(101, 100), Green);
  EXPECT_EQ(composed.At(0, 0), Green);
  EXPECT_EQ(composed.At(637, 439), Green);
}

TEST_F(Frame, TitleIsCentredInWhite) {
  const Surface& frame = desktop.Frame();
  // The bounds start crossed over, so a caption without any white pixel leaves right below left
  // and fails the check after the loop.
  int left = FrameWidth, right = -1;
  for (int y = 1; y <= 20; ++y)
    for (int x = 21; x < 619; ++x)
      if (frame.At(x, y) == White) left = std::min(left, x), right = std::max(right, x);
  ASSERT_GE(right, left);
  EXPECT_NEAR((left + right) / 2.0, 320, 2.0);
}

// The fixture gives the main window the system menu and minimise styles; a screen has neither, so
// the same two points show plain caption colour.
TEST_F(Frame, MainCaptionHasItsBoxesAScreenCaptionIsPlain) {
  EXPECT_EQ(FrameAt(5, 5), LightGrey);    // system-menu box
  EXPECT_EQ(FrameAt(634, 3), LightGrey);  // minimise box
  OpenScreen(main, "Screen");
  EXPECT_EQ(FrameAt(5, 5), Navy);
  EXPECT_EQ(FrameAt(634, 3), Navy);
}

// Losing the OS focus turns the caption white with black text; the caption alone changes,
// and regaining it gives back the very same pixels.
TEST_F(Frame, CaptionFollowsTheFocusOfTheOsWindow) {
  // Kept as a copy, since the frame is composed anew after the focus changes and both states are
  // compared below.
  const Surface active = desktop.Frame();
  desktop.Dispatch(FocusChange{false});
  EXPECT_FALSE(desktop.WindowActive());
  const Surface inactive = desktop.Frame();
  bool blackText = false;
  for (int y = 0; y < FrameHeight; ++y) {
    for (int x = 0; x < FrameWidth; ++x) {
      // The boxes at both ends are left out, so they count as part of the frame that must not
      // change.
      const bool inCaption = CaptionRect.Contains({x, y}) && x > CaptionBoxWidth &&
                             x < FrameWidth - 1 - CaptionBoxWidth;
      if (!inCaption) {
        ASSERT_EQ(inactive.At(x, y), active.At(x, y)) << x << "," << y;
        continue;
      }
      ASSERT_NE(inactive.At(x, y), Navy) << x << "," << y;
      // Where the active caption writes its title in white, the inactive one writes black.
      if (active.At(x, y) == White) {
        ASSERT_EQ(inactive.At(x, y), Black) << x << "," << y;
        blackText = true;
      } else {
        ASSERT_EQ(inactive.At(x, y), White) << x << "," << y;
      }
    }
  }
  // Without this, a caption with no title at all would pass the loop.
  EXPECT_TRUE(blackText);
  desktop.Dispatch(FocusChange{true});
  EXPECT_TRUE(desktop.Frame().Pixels() == active.Pixels());
}

TEST_F(Frame, InactiveOsWindowTurnsAScreenCaptionInactiveToo) {
  OpenScreen(main, "Screen");
  desktop.Dispatch(FocusChange{false});
  EXPECT_EQ(FrameAt(40, 5), White);
  desktop.Dispatch(FocusChange{true});
  EXPECT_EQ(FrameAt(40, 5), Navy);
}

// An open dialog leaves the desktop's title alone. Closing the screen while its dialog is still
// open brings back the main window's title.
TEST_F(Frame, TitleFollowsTheTopWindow) {
  EXPECT_EQ(desktop.Title(), "Main");
  TBaseWindow* screen = OpenScreen(main, "Screen");
  EXPECT_EQ(desktop.Title(), "Screen");
  ASSERT_TRUE(ExecDialog(std::make_unique<TDialog>(screen, "DIALOG_1")));
  EXPECT_EQ(desktop.Title(), "Screen");
  screen->CloseWindow();
  EXPECT_EQ(desktop.Title(), "Main");
}

// One point in frame coordinates, and whether it can be dragged by with the main window or a
// screen on top.
struct DragCase {
  Point at;
  bool screenOpen;
  bool drags;
};

void PrintTo(const DragCase& c, std::ostream* os) {
  *os << "(" << c.at.x << "," << c.at.y << ")" << (c.screenOpen ? " under a screen" : "");
}

class DragArea : public Frame, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragArea, IsTheCaptionWithoutItsBoxes) {
  if (GetParam().screenOpen) OpenScreen(main, "Screen");
  EXPECT_EQ(desktop.InDragArea(GetParam().at), GetParam().drags);
}

// The points stand in pairs on either side of each edge: x 20 and 21, x 618 and 619, y 0 and 1, y
// 20 and 21. With a screen open the ends of the caption drag too, because its caption has no
// boxes.
INSTANTIATE_TEST_SUITE_P(
    Points, DragArea,
    ::testing::Values(DragCase{{10, 10}, false, false}, DragCase{{20, 10}, false, false},
                      DragCase{{21, 10}, false, true}, DragCase{{320, 1}, false, true},
                      DragCase{{618, 20}, false, true}, DragCase{{619, 10}, false, false},
                      DragCase{{320, 21}, false, false}, DragCase{{320, 0}, false, false},
                      DragCase{{10, 10}, true, true}, DragCase{{630, 10}, true, true}));

// The desktop only passes the request on to its event source; the window stays open and nothing is
// destroyed.
TEST_F(Frame, MinimiseBoxAsksThePlatform) {
  ScriptedEvents source;
  desktop.SetEventSource(&source);
  desktop.Dispatch(MouseDown{{630, 10}});
  desktop.Dispatch(MouseUp{{630, 10}});
  EXPECT_EQ(source.minimised, 1);
  EXPECT_NE(desktop.MainWindow(), nullptr);
  // The source lives on this test's stack while the desktop belongs to the fixture and outlives
  // it, so it is detached before the test ends.
  desktop.SetEventSource(nullptr);
}

// The main window's frame has a minimise box, so its system menu offers Minimize beside Close.
TEST_F(Frame, SystemMenuMinimisesOrClosesTheMainWindow) {
  ScriptedEvents source;
  desktop.SetEventSource(&source);
  // Presses the system box and releases over the item at index. A failed ASSERT leaves only this
  // lambda, not the test.
  const auto choose = [&](int index) {
    desktop.Dispatch(MouseDown{{10, 10}});
    ASSERT_EQ(desktop.Popups().size(), 1u);
    const PopupView& popup = desktop.Popups()[0];
    EXPECT_EQ(popup.rect.top, 21);
    ASSERT_EQ(popup.items->size(), 2u);
    EXPECT_EQ((*popup.items)[0].text, "Minimize");
    EXPECT_EQ((*popup.items)[1].text, "Close");
    // Worked out before the release, which closes the popup and ends the use of the reference to
    // it.
    const Rect item = PopupItemRect(popup.rect, index);
    desktop.Dispatch(MouseUp{{item.left + 5, item.top + 5}});
  };
  choose(0);
  EXPECT_EQ(source.minimised, 1);
  EXPECT_NE(desktop.MainWindow(), nullptr);
  EXPECT_TRUE(desktop.Popups().empty());
  choose(1);
  // Still one: choosing Close must not ask for minimising as well.
  EXPECT_EQ(source.minimised, 1);
  EXPECT_EQ(desktop.MainWindow(), nullptr);
  EXPECT_EQ(journal, Journal{"Main destroyed"});
  desktop.SetEventSource(nullptr);
}

TEST_F(Frame, CloseRequestClosesTheMainWindowAndEveryScreen) {
  TBaseWindow* screen = OpenScreen(main, "Screen");
  ASSERT_TRUE(ExecDialog(std::make_unique<TDialog>(screen, "DIALOG_1")));
  desktop.Dispatch(CloseRequest{});
  EXPECT_TRUE(desktop.Windows().empty());
  // Windows go from the top down. The dialog leaves no entry because only the test windows write
  // to the journal.
  EXPECT_EQ(journal, (Journal{"Screen destroyed", "Main destroyed"}));
}

// The window class is registered by the first window of the class, which fills it in.
class TClassWindow : public TWindow {
 public:
  using TWindow::TWindow;
  // Shared by all windows of the class, as the question is how often the class is filled in, not
  // each window. The test resets it because it outlives any one desktop.
  static inline int registrations = 0;
  void GetWindowClass(WindowClass& wc) override {
    ++registrations;
    wc.background = Cyan;
    wc.icon = Surface(32, 32, Red);
  }
};

TEST(WindowClass, FilledInOnceAndUsedForErasing) {
  Desktop desktop;
  TClassWindow::registrations = 0;
  TWindow& main = desktop.Open(std::make_unique<TClassWindow>(nullptr, "Main"));
  // A second window of the same class: it must use the stored class without filling it in again.
  OpenWindow(std::make_unique<TClassWindow>(&main, "Screen"));
  desktop.RunUntilIdle();
  EXPECT_EQ(TClassWindow::registrations, 1);
  // TClassWindow has no Paint of its own, so the cyan can only come from erasing with the class
  // background.
  EXPECT_EQ(desktop.TopClient()->At(100, 100), Cyan);
  const WindowClass* wc = desktop.FindClass(main.GetClassName());
  ASSERT_NE(wc, nullptr);
  EXPECT_EQ(wc->icon.Width(), 32);
}

}  // namespace
