// The run-wide state every screen shares: which screen is open, the selections, the command ids.
#pragma once

#include <cstdint>

#include "canvas/Surface.h"

// 0 = main window only, 1..13 = the open screen.
extern std::int16_t ScreenState;
// The number the per-number screens examine, 1..26; kept across screens.
extern std::int16_t TestedNumber;
// The test-window option 1..6, an index into WindowStart / WindowSize / HalfWindowSize.
extern std::int16_t DrawsToTest;

// Internal commands, sent to the main window and routed to the open screen.
inline constexpr int cm_RedrawCalendar = 11115;
inline constexpr int cm_RedrawPatterns = 11116;
inline constexpr int cm_RedrawSkipTable = 11117;
inline constexpr int cm_PickNumber = 11118;
// Ctrl+C and Ctrl+S: the open screen's figures to the clipboard, the frame to a picture file.
inline constexpr int cm_CopyFigures = 11119;
inline constexpr int cm_SavePicture = 11120;

// The chart area (3,3)-(637,394) of every analysis screen.
inline constexpr Rect ChartArea{3, 3, 637, 394};
