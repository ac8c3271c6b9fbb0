// Texts the screens write on their charts: whole texts and the upright number labels.
#pragma once

#include <string_view>

#include "canvas/Canvas.h"

// All of text at (x, y), its character count the text's own length.
void DrawText(Canvas& dc, int x, int y, std::string_view text);

// What every bar chart of the 26 numbers opens with: the light grey panel framed in red, the
// number axis (y 357) with its labels in yellow, and the count axis (x 40), both dark green.
// Leaves the text colour yellow.
void DrawNumberChartAxes(Canvas& dc);

// Number n (1..26) in the current text colour: its tens digit (a space below 10) at
// (22n + 35, 360) and its units digit at (22n + 35, 376), one character each.
void DrawNumberLabel(Canvas& dc, int n);
