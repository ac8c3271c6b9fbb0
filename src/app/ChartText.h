// Texts the screens write on their charts: whole texts and the upright number labels.
#pragma once

#include <string_view>

#include "canvas/Canvas.h"

// All of text at (x, y), its character count the text's own length.
void DrawText(Canvas& dc, int x, int y, std::string_view text);

// Number n (1..26) in the current text colour: its tens digit (a space below 10) at
// (22n + 35, 360) and its units digit at (22n + 35, 376), one character each.
void DrawNumberLabel(Canvas& dc, int n);
