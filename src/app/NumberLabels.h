// The number labels under the charts: each number written upright, tens above units.
#pragma once

#include "canvas/Canvas.h"

// Number n (1..26) in the current text colour: its tens digit (a space below 10) at
// (22n + 35, 360) and its units digit at (22n + 35, 376), one character each.
void DrawNumberLabel(Canvas& dc, int n);
