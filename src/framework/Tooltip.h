// The hover readout: a small tooltip with the exact figure under the mouse, over the frame.
#pragma once

#include <string>

#include "canvas/Surface.h"

// Where a tooltip with this text stands for the mouse at a frame point, inside the client area
// (rows 39..478, columns 1..638) and off the element the pointer rests on (frame pixels; empty:
// the pointer's pixel): below and right of the pointer, else right of the element at the same
// height, else below it, left of it, above it, in that order.
Rect TooltipRectAt(const std::string& text, Point pointer, Rect element = {});
// Black text on pale yellow with a 1-px black border.
void DrawTooltip(Surface& frame, const std::string& text, Rect rect);
inline constexpr Colour TooltipBackground{255, 255, 225};
