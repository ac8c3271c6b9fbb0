// The run-wide state every screen shares: which screen is open, the selections, the command ids.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>

#include "canvas/Surface.h"

// The screens by their state: 0 the main window, 1..13 the screens. A scoped enum, so that a
// bare number does not stand for a screen; the numbers are the program's own (the snapshot tool
// prints them) and pass through ScreenNumber / ScreenOfNumber only where a number is the interface.
enum class ScreenId : std::int16_t {
  ss_MainWindow = 0,  // no screen open
  ss_FrequencyAnalyzer = 1,
  ss_RegressionAnalyzer = 2,
  ss_ConjunctionAnalyzer = 3,
  ss_OverdueChart = 4,
  ss_FrequencyChartSelect = 5,
  ss_Patterns = 6,
  ss_EntryDateSelect = 7,
  ss_TrendGraphSelect = 8,
  ss_SkippingHabitTable = 9,
  ss_RandomNumbersGenerator = 10,
  // The follow-on screens, opened over a date selection screen (IsFollowOnState, ScreenRegistry.h).
  ss_FrequencyChart = 11,
  ss_TrendGraph = 12,
  ss_EnterNewData = 13,
};
using enum ScreenId;
inline constexpr int ScreenCount = 14;  // the main window and the thirteen screens

inline constexpr int ScreenNumber(ScreenId screen) {
  return static_cast<int>(screen);
}
// nullopt for a number that names no screen.
inline constexpr std::optional<ScreenId> ScreenOfNumber(int number) {
  if (number < 0 || number >= ScreenCount) return std::nullopt;
  return static_cast<ScreenId>(number);
}
// Its number, so that test failures and logs read as the program's states.
std::ostream& operator<<(std::ostream& out, ScreenId screen);

// Which screen is open.
extern ScreenId ScreenState;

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
