// Painting: update regions, clipping, erasing, immediate canvases and repaint on uncovering.
#include "FrameworkTestWindows.h"
#include "framework/HeadlessDriver.h"

namespace {

class Painting : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    screen = OpenScreen(main, "Screen");
    desktop.RunUntilIdle();
    screen->paints = 0;
    journal.clear();
  }
  TBaseWindow* screen = nullptr;
};

TEST_F(Painting, NewWindowIsPaintedInFullOnce) {
  TBaseWindow* chart = OpenScreen(screen, "Chart");
  EXPECT_EQ(chart->paints, 0);  // nothing is painted before the loop is idle
  desktop.RunUntilIdle();
  desktop.RunUntilIdle();
  EXPECT_EQ(chart->paints, 1);
  EXPECT_EQ(chart->lastArea, (Rect{0, 0, ClientWidth, ClientHeight}));
}

TEST_F(Painting, InvalidatedAreaIsPaintedExactlyOnceClippedToIt) {
  screen->paintColour = Red;
  const Rect chartArea{3, 3, 637, 394};
  InvalidateRect(screen, &chartArea, false);
  InvalidateRect(screen, &chartArea, false);
  EXPECT_EQ(screen->paints, 0);

  desktop.RunUntilIdle();
  desktop.RunUntilIdle();

  EXPECT_EQ(screen->paints, 1);
  EXPECT_EQ(screen->lastArea, chartArea);
  const Surface& client = screen->Client();
  EXPECT_EQ(client.At(3, 3), Red);
  EXPECT_EQ(client.At(636, 393), Red);
  EXPECT_EQ(client.At(2, 3), Green);  // the paint drew everywhere; the clip kept these
  EXPECT_EQ(client.At(637, 393), Green);
  EXPECT_EQ(client.At(636, 394), Green);
}

TEST_F(Painting, TwoInvalidationsArePaintedTogetherAsTheirBoundingBox) {
  const Rect a{10, 10, 20, 20}, b{100, 50, 110, 60};
  InvalidateRect(screen, &a, false);
  InvalidateRect(screen, &b, false);
  desktop.RunUntilIdle();
  EXPECT_EQ(screen->paints, 1);
  EXPECT_EQ(screen->lastArea, (Rect{10, 10, 110, 60}));
}

TEST_F(Painting, NullRectInvalidatesTheWholeClientArea) {
  InvalidateRect(screen, nullptr, false);
  desktop.RunUntilIdle();
  EXPECT_EQ(screen->lastArea, (Rect{0, 0, ClientWidth, ClientHeight}));
}

struct EraseCase {
  bool erase;
  Colour expected;         // at a pixel drawn before, which the paint itself does not touch
  bool thenPlain = false;  // the same area invalidated again, without erase, before the paint
};

void PrintTo(const EraseCase& c, std::ostream* os) {
  *os << (c.erase ? "erase" : "no erase") << (c.thenPlain ? " then no erase" : "");
}

class EraseCases : public Painting, public ::testing::WithParamInterface<EraseCase> {};

TEST_P(EraseCases, EraseClearsToTheClassBackgroundBeforePaint) {
  screen->fill = false;
  Canvas* dc = GetDC(screen);
  dc->FillRect({40, 40, 60, 60}, Blue);
  ReleaseDC(screen, dc);

  const Rect r{45, 45, 55, 55};
  InvalidateRect(screen, &r, GetParam().erase);
  if (GetParam().thenPlain) InvalidateRect(screen, &r, false);
  desktop.RunUntilIdle();

  EXPECT_EQ(screen->paints, 1);
  EXPECT_EQ(screen->Client().At(50, 50), GetParam().expected);
  EXPECT_EQ(screen->Client().At(41, 41), Blue);  // outside the region: never erased
}

INSTANTIATE_TEST_SUITE_P(Erase, EraseCases,
                         ::testing::Values(EraseCase{false, Blue}, EraseCase{true, LightGrey},
                                           EraseCase{true, LightGrey, true}));

TEST_F(Painting, ImmediateCanvasDrawsAtOnceOverTheWholeClient) {
  const int before = LiveGdiObjects();
  Canvas* dc = GetDC(screen);
  DrawLine(*dc, 0, 0, 638, 0, PS_SOLID, 1, Magenta);
  dc->Plot(637, 439, Magenta);
  ReleaseDC(screen, dc);

  EXPECT_EQ(LiveGdiObjects(), before);
  EXPECT_EQ(screen->paints, 0);
  EXPECT_EQ(screen->Client().At(0, 0), Magenta);
  EXPECT_EQ(FrameAt(1, 39), Magenta);  // composed without running the loop
  EXPECT_EQ(FrameAt(638, 478), Magenta);
  EXPECT_EQ(FrameAt(637, 39), Magenta);
}

TEST_F(Painting, ClosingAScreenRepaintsTheUncoveredParentWithErase) {
  main->fill = false;
  main->paints = 0;
  Canvas* dc = GetDC(main);  // the covered main window keeps these pixels meanwhile
  dc->FillRect({0, 0, ClientWidth, ClientHeight}, Yellow);
  ReleaseDC(main, dc);

  screen->CloseWindow();
  EXPECT_EQ(desktop.TopWindow(), main);
  desktop.RunUntilIdle();

  EXPECT_EQ(main->paints, 1);
  EXPECT_EQ(main->lastArea, (Rect{0, 0, ClientWidth, ClientHeight}));
  EXPECT_EQ(FrameAt(320, 300), LightGrey);  // erased: the old yellow is gone
}

TEST_F(Painting, CoveredScreenIsNotInvalidatedByWhatHappensAboveIt) {
  OpenScreen(screen, "Chart");
  desktop.RunUntilIdle();
  screen->paints = 0;
  ASSERT_TRUE(Drive(desktop).ChooseMenuItem(601));  // a popup came and went over the chart only
  desktop.RunUntilIdle();
  EXPECT_EQ(screen->paints, 0);
}

}  // namespace
