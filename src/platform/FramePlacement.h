// How the 640 x 480 frame sits in the OS window: a whole scale factor and an offset.
#pragma once

#include "canvas/Surface.h"

// Frame pixel (x, y) covers window pixels left + x * scale .. left + x * scale + scale - 1
// across, and likewise down from top.
struct FramePlacement {
  int scale = 1;
  int left = 0, top = 0;
  friend constexpr bool operator==(const FramePlacement&, const FramePlacement&) = default;
};

// The largest whole factor at which the frame fits width x height; at least 1.
int WholeScale(int width, int height);

// The scale of a new window on a display whose usable area (what the panels leave) is width x
// height: the largest whole factor at which the window leaves a margin of a twentieth of that
// area (so x3 does not fill a 1920 x 1440 screen to its edges); at least 1.
int DisplayScale(int width, int height);

// The frame at WholeScale, centred in a window of width x height; when the window is smaller
// than the frame it keeps the top-left corner, where the caption is.
FramePlacement PlaceFrame(int width, int height);

// The frame pixel under window pixel p; points off the frame map off the frame.
Point WindowToFrame(Point p, const FramePlacement& placement);
