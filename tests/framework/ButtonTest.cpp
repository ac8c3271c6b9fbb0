// Push buttons: the raised and pressed looks in the composed frame, and acting on release inside.
#include "FrameworkTestWindows.h"
#include "framework/HeadlessDriver.h"

namespace {

// Checks how a push button looks in the composed frame and when it acts. The fixture puts one
// button on the main window; the tests name points in client coordinates, and F turns them into
// frame points for mouse events and pixel reads. Mouse events go through the desktop, the look is
// then read back from the frame, and a handler that ran shows as a line in the journal.
class Buttons : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    // The base SetUp has to run first, since it sets main. The button covers client x 100 to 219
    // and y 100 to 139; id 1003 falls in the range 1000 to 1009 that the main window binds to
    // BaseButton.
    button = main->AddButton(1003, "Press Me", 100, 100, 120, 40);
  }
  // Frame point of a client point of the main window.
  static Point F(int x, int y) { return {x + 1, y + 39}; }
  TButton* button = nullptr;
};

TEST_F(Buttons, RaisedLookHasCutCornersAndBevels) {
  EXPECT_EQ(FrameAt(F(100, 100).x, F(100, 100).y), Green);  // corner: the client shows through
  EXPECT_EQ(FrameAt(F(219, 139).x, F(219, 139).y), Green);
  EXPECT_EQ(FrameAt(F(101, 100).x, F(101, 100).y), Black);  // outline
  EXPECT_EQ(FrameAt(F(100, 101).x, F(100, 101).y), Black);
  EXPECT_EQ(FrameAt(F(219, 120).x, F(219, 120).y), Black);
  EXPECT_EQ(FrameAt(F(105, 101).x, F(105, 101).y), White);  // light from the top left
  EXPECT_EQ(FrameAt(F(101, 120).x, F(101, 120).y), White);
  EXPECT_EQ(FrameAt(F(150, 138).x, F(150, 138).y), Grey);  // shade at the bottom right
  EXPECT_EQ(FrameAt(F(218, 120).x, F(218, 120).y), Grey);
  EXPECT_EQ(FrameAt(F(104, 104).x, F(104, 104).y), LightGrey);  // face
}

TEST_F(Buttons, CaptionIsBlackAndCentred) {
  const Surface& frame = desktop.Frame();
  // The bounds start inside out, so the first black pixel sets all four. If none is found, right
  // stays -1 and the assertion below stops the test.
  int left = FrameWidth, right = -1, top = FrameHeight, bottom = -1;
  // The scan keeps 3 pixels clear of each edge, so the black outline is not taken for caption ink.
  for (int y = F(0, 103).y; y < F(0, 137).y; ++y)
    for (int x = F(103, 0).x; x < F(217, 0).x; ++x)
      if (frame.At(x, y) == Black) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, left) << "no caption drawn";
  const int centreX = F(160, 0).x, centreY = F(0, 120).y;
  EXPECT_NEAR((left + right) / 2.0, centreX, 2.0);
  EXPECT_NEAR((top + bottom) / 2.0, centreY, 4.0);
}

TEST_F(Buttons, LooksPressedOnlyWhileHeldOnIt) {
  const Point inside = F(160, 120), outside = F(400, 300);
  const Point bevel = F(105, 101);
  desktop.Dispatch(MouseDown{inside});
  EXPECT_TRUE(button->Pressed());
  EXPECT_EQ(FrameAt(bevel.x, bevel.y), Grey);  // pushed in: the light is gone
  EXPECT_EQ(FrameAt(F(150, 138).x, F(150, 138).y), LightGrey);

  desktop.Dispatch(MouseMove{outside});
  EXPECT_FALSE(button->Pressed());
  EXPECT_EQ(FrameAt(bevel.x, bevel.y), White);

  // No second press is sent: the button remembers that it is held, so coming back pushes it in
  // again.
  desktop.Dispatch(MouseMove{inside});
  EXPECT_EQ(FrameAt(bevel.x, bevel.y), Grey);
  EXPECT_TRUE(journal.empty()) << "nothing acts before the release";

  desktop.Dispatch(MouseUp{inside});
  EXPECT_FALSE(button->Pressed());
  EXPECT_EQ(FrameAt(bevel.x, bevel.y), White);
  EXPECT_EQ(journal, Journal{"Main base button 1003"});
}

struct GestureCase {
  const char* name;
  Point down, up;  // client points of the main window
  bool acts;
};

// GoogleTest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const GestureCase& c, std::ostream* os) {
  *os << c.name;
}

class Gestures : public Buttons, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(Gestures, ActsOnlyOnReleaseInsideAfterPressInside) {
  const GestureCase& c = GetParam();
  desktop.Dispatch(MouseDown{F(c.down.x, c.down.y)});
  desktop.Dispatch(MouseUp{F(c.up.x, c.up.y)});
  EXPECT_EQ(journal.size(), c.acts ? 1u : 0u);
  EXPECT_FALSE(button->Pressed());
}

// The right edge is exclusive: 100 + 120 = 220 is the first column outside, while (219,139) is the
// last pixel inside.
INSTANTIATE_TEST_SUITE_P(
    Release, Gestures,
    ::testing::Values(GestureCase{"InsideInside", {150, 110}, {210, 135}, true},
                      GestureCase{"ReleasedOutside", {150, 110}, {220, 120}, false},
                      GestureCase{"PressedOutside", {99, 110}, {150, 110}, false},
                      GestureCase{"ReleasedOnTheLastPixel", {150, 110}, {219, 139}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Buttons, DisabledButtonDropsInput) {
  button->Enable(false);
  EXPECT_FALSE(Drive(desktop).PressButton(1003));
  desktop.Dispatch(MouseDown{F(160, 120)});
  EXPECT_FALSE(button->Pressed());
  desktop.Dispatch(MouseUp{F(160, 120)});
  EXPECT_TRUE(journal.empty());
}

TEST_F(Buttons, WindowDrawingNeverPaintsOverItsButtons) {
  Canvas* dc = GetDC(main);
  dc->FillRect({0, 0, ClientWidth, ClientHeight}, Red);
  ReleaseDC(main, dc);
  EXPECT_EQ(main->Client().At(104, 104), Red);                  // the window's own pixels
  EXPECT_EQ(FrameAt(F(104, 104).x, F(104, 104).y), LightGrey);  // the button composed on top
}

TEST_F(Buttons, DefaultButtonHasADoubleOutline) {
  main->AddButton(1004, "OK", 300, 100, 80, 28, true);
  // On a plain button the pixel one row down belongs to the white bevel. Here the second outline
  // takes that row and the light starts one pixel further in.
  EXPECT_EQ(FrameAt(F(302, 101).x, F(302, 101).y), Black);
  EXPECT_EQ(FrameAt(F(303, 102).x, F(303, 102).y), White);
}

}  // namespace
