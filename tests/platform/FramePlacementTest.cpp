// Whole-factor scaling of the frame and the mapping of window pixels back to frame pixels.
#include <gtest/gtest.h>

#include "platform/FramePlacement.h"

namespace {

// Table-driven checks of the arithmetic between a 640 x 480 frame and the window that shows it.
// Two tables pin the choice of scale, one the scale together with the centring offset, and the
// last the way back from a window pixel to a frame pixel.
TEST(WholeScale, LargestWholeFactorThatFits) {
  struct Case {
    int width, height, scale;
  } const cases[] = {
      {1920, 1080, 2}, {1280, 1024, 2}, {800, 600, 1},  {3840, 2160, 4}, {2560, 1440, 3},
      {640, 480, 1},   {1280, 960, 2},  {1279, 960, 1}, {1280, 959, 1},  {1920, 1040, 2},
      {320, 240, 1},   {639, 480, 1},   {0, 0, 1},      {5120, 1440, 3},
  };
  // The tighter direction decides: 1920 x 1080 holds three frames across but two down, so 2. The
  // scale stays at 1 even for 0 x 0.
  for (const auto& c : cases) {
    EXPECT_EQ(WholeScale(c.width, c.height), c.scale) << c.width << " x " << c.height;
  }
}

TEST(DisplayScale, LargestWholeFactorThatLeavesAMargin) {
  struct Case {
    int width, height, scale;
  } const cases[] = {
      {1920, 1440, 2}, {1920, 1080, 2}, {1920, 1050, 2}, {2560, 1440, 2},
      {3840, 2160, 4}, {2048, 1536, 3}, {1280, 1024, 1}, {1280, 960, 1},
      {1400, 1050, 2}, {800, 600, 1},   {640, 480, 1},   {0, 0, 1},
  };
  // An exact fit is not enough here: 1280 x 960 would hold factor 2 but wants 1, while 1400 x 1050
  // leaves room around it.
  for (const auto& c : cases) {
    EXPECT_EQ(DisplayScale(c.width, c.height), c.scale) << c.width << " x " << c.height;
  }
}

TEST(PlaceFrame, CentresTheScaledFrameAndKeepsTheCaptionOnTinyWindows) {
  struct Case {
    int width, height;
    FramePlacement placement;
  } const cases[] = {
      {1280, 960, {2, 0, 0}},
      // A window the window manager made larger than asked.
      {1920, 1080, {2, 320, 60}},
      {641, 481, {1, 0, 0}},
      {643, 485, {1, 1, 2}},
      {600, 400, {1, 0, 0}},
  };
  // Half the spare space goes before the frame, rounded down: 643 - 640 leaves 3, so x is 1. A
  // window smaller than the frame gets offset 0, not a negative one.
  for (const auto& c : cases) {
    EXPECT_EQ(PlaceFrame(c.width, c.height), c.placement) << c.width << " x " << c.height;
  }
}

TEST(WindowToFrame, DividesByTheScaleAfterTheOffset) {
  struct Case {
    FramePlacement placement;
    Point window, frame;
  } const cases[] = {
      {{1, 0, 0}, {17, 33}, {17, 33}},
      {{2, 0, 0}, {0, 0}, {0, 0}},
      {{2, 0, 0}, {1, 1}, {0, 0}},
      {{2, 0, 0}, {2, 3}, {1, 1}},
      {{2, 0, 0}, {1279, 959}, {639, 479}},
      {{2, 0, 0}, {1280, 960}, {640, 480}},  // just off the frame stays off it
      {{3, 0, 0}, {8, 9}, {2, 3}},
      {{2, 0, 0}, {-1, -2}, {-1, -1}},  // left of and above the frame: not pixel 0
      {{2, 0, 0}, {-3, 0}, {-2, 0}},
      {{2, 320, 60}, {320, 60}, {0, 0}},
      {{2, 320, 60}, {319, 59}, {-1, -1}},
      {{2, 320, 60}, {325, 63}, {2, 1}},
  };
  // The division rounds down, not toward zero: -3 at scale 2 gives -2. With the offset, 325 - 320
  // is 5, which gives 2.
  for (const auto& c : cases) {
    const Point got = WindowToFrame(c.window, c.placement);
    EXPECT_EQ(got, c.frame) << "scale " << c.placement.scale << " at " << c.window.x << ","
                            << c.window.y << " gave " << got.x << "," << got.y;
  }
}

}  // namespace
