// The three date selection screens: calendar paint and redraw, steps, proceed and return.
#pragma once

#include <cstdint>
#include <string>

#include "app/MainWindow.h"
#include "archive/DateSelection.h"

// What the three selection screens share: one layout, one calendar and its redraw. Each variant
// only adds its constructor.
class TDateSelectScreen : public TMainWindow {
 public:
  DateSelectVariant Variant() const { return variant_; }

  const MessageTable& GetMessageTable() const override;
  void Paint(Canvas& dc, Rect area) override;
  // A click on a calendar day with a draw picks that draw; the wheel steps one draw.
  void EvLButtonDown(Point at);
  void EvWheel(int steps, Point at);
  // Home on the entry calendar goes to its first row; every other key is the screens' own.
  void EvKey(const KeyDown& key);
  // A calendar day with a stored draw: that draw.
  std::string TooltipAt(Point client) const override;
  Rect TooltipElementAt(Point client) const override;
  // The whole screen: frames, panels, prompt, calendar lines and weekday names, then the calendar.
  void DrawCalendarFrame(Canvas& dc);
  // Handler of cm_RedrawCalendar: date line, month grid with the picked day framed red, and the
  // picked draw's numbers, drawn at once on an immediate canvas. Also refreshes SelectedDateText
  // and SelectedDateCountText.
  void RedrawCalendar();

 protected:
  // Sets ScreenState, creates the variant's buttons, sets the start selection, the attributes
  // and the variant's menu.
  TDateSelectScreen(TWindow* parent, std::string title, DateSelectVariant variant);

 private:
  // The variant from ScreenState, which also names it while the follow-on screen is open.
  DateSelectVariant CurrentVariant() const;
  // The day of the month in the calendar cell under a client point, or 0.
  int DayAt(Point at) const;

  DateSelectVariant variant_;
  // Width of the date line drawn last: the panel that clears it leaves its top rows.
  int dateLineWidth_ = 0;
  // The cell whose red frame the surface may still hold (row, column; 0, 0 for none): only it
  // needs a grey frame when the pick moves, every other cell's frame area is light grey already.
  int redFrameRow_ = 0, redFrameColumn_ = 0;
  // The cells that may still show a day, a bit each (row-major from row 1, column 1): an empty
  // cell needs its six spaces only where a day of another month may stand.
  std::uint64_t dayShown_ = 0;
};

// State 5, "Frequency Chart - Select Date": the end date of the Frequency Chart.
class TFrequencyChartSelect : public TDateSelectScreen {
 public:
  TFrequencyChartSelect(TWindow* parent, std::string title);
};

// State 7, "Enter New or Change Old Data - Select Date": the draw to enter or change.
class TEntryDateSelect : public TDateSelectScreen {
 public:
  TEntryDateSelect(TWindow* parent, std::string title);
};

// State 8, "Archives - Trend Graph Select Date": the start date of the Trend Graph.
class TTrendGraphSelect : public TDateSelectScreen {
 public:
  TTrendGraphSelect(TWindow* parent, std::string title);
};

// Handlers of the shared table, for window = the window that received the id.
// Step buttons 1021..1026 and Go Back / Go Forward 301..304, 401..404.
void StepDateSelection(TMainWindow& window, int id);
// Proceed, button 1020: grays the selection screen's own menu commands and opens the follow-on
// screen installed for its ScreenState (RegisterFollowOnScreen) over it.
void ProceedFromDateSelection(TMainWindow& window);
// Return, button 1017 of a follow-on screen (and the entry screen's save): enables the selection
// screen's commands again, puts ScreenState back to 5, 7 or 8 and closes the follow-on screen.
// Does nothing outside states 11..13.
void ReturnToDateSelection(TMainWindow& followOn);
// cm_RedrawCalendar: redraws the calendar when the window is a selection screen.
void RedrawCalendarOf(TMainWindow& window);
