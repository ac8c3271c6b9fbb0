// The run-wide state every screen shares: which screen is open, the selections, the command ids.
#pragma once

#include <cstdint>

#include "canvas/Surface.h"

// Which screen is open: one of the ss_ values below.
extern std::int16_t ScreenState;

// The values of ScreenState. They keep the program's numbers: the snapshot tool prints them.
inline constexpr std::int16_t ss_MainWindow = 0;  // no screen open
inline constexpr std::int16_t ss_FrequencyAnalyzer = 1;
inline constexpr std::int16_t ss_RegressionAnalyzer = 2;
inline constexpr std::int16_t ss_ConjunctionAnalyzer = 3;
inline constexpr std::int16_t ss_OverdueChart = 4;
inline constexpr std::int16_t ss_FrequencyChartSelect = 5;
inline constexpr std::int16_t ss_Patterns = 6;
inline constexpr std::int16_t ss_EntryDateSelect = 7;
inline constexpr std::int16_t ss_TrendGraphSelect = 8;
inline constexpr std::int16_t ss_SkippingHabitTable = 9;
inline constexpr std::int16_t ss_RandomNumbersGenerator = 10;
// The follow-on screens, opened over a date selection screen (IsFollowOnState, ScreenRegistry.h).
inline constexpr std::int16_t ss_FrequencyChart = 11;
inline constexpr std::int16_t ss_TrendGraph = 12;
inline constexpr std::int16_t ss_EnterNewData = 13;
// The number the per-number screens examine, 1..26; kept across screens.
extern std::int16_t TestedNumber;
// The test-window option 1..6, an index into WindowStart / WindowSize / HalfWindowSize.
extern std::int16_t DrawsToTest;

// Internal commands, sent to the main window and routed to the open screen. They number on
// from 11115 without gaps; a new one goes before cm_InternalEnd, so that the registry test
// (tests/app/ScreenRegistryTest.cpp) finds it unbound until a handler is registered for it.
enum InternalCommand : int {
  cm_RedrawCalendar = 11115,
  cm_RedrawPatterns,   // 11116
  cm_RedrawSkipTable,  // 11117
  cm_PickNumber,       // 11118
  // Ctrl+C and Ctrl+S: the open screen's figures to the clipboard, the frame to a picture file.
  cm_CopyFigures,  // 11119
  cm_SavePicture,  // 11120
  cm_InternalEnd,  // one past the last
};

// The chart area (3,3)-(637,394) of every analysis screen.
inline constexpr Rect ChartArea{3, 3, 637, 394};
