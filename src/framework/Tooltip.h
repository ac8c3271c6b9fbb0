// The hover readout: a small tooltip with the exact figure under the mouse, over the frame.
#pragma once

#include <string>

#include "canvas/Surface.h"

// Where a tooltip with this text stands for the mouse at a frame point: below and right of the
// pointer, moved back inside the client area (rows 39..478, columns 1..638) when it would stick
// out.
Rect TooltipRectAt(const std::string& text, Point pointer);
// Black text on pale yellow with a 1-px black border.
void DrawTooltip(Surface& frame, const std::string& text, Rect rect);
inline constexpr Colour TooltipBackground{255, 255, 225};
