// The date selection screens: buttons, calendar paint and redraw, and the shared handlers.
#include "archive/DateSelectScreen.h"

#include <cstddef>
#include <string_view>

#include "app/ChartText.h"
#include "app/Readouts.h"
#include "app/ScreenRegistry.h"
#include "app/ScreenState.h"
#include "canvas/Canvas.h"
#include "canvas/Font.h"
#include "framework/Button.h"
#include "framework/Desktop.h"
#include "framework/MessageTable.h"

namespace {

struct VariantLayout {
  ScreenId screenState;
  const char* proceedCaption;
};

VariantLayout LayoutOf(DateSelectVariant variant) {
  switch (variant) {
    case DateSelectVariant::Chart: return {ss_FrequencyChartSelect, "View Chart"};
    case DateSelectVariant::Entry: return {ss_EntryDateSelect, "Enter/Change Data"};
    case DateSelectVariant::Graph: break;
  }
  return {ss_TrendGraphSelect, "View Graph"};
}

// The selection screen's Go Back / Go Forward commands and its help item, grayed while its
// follow-on screen is open. (The entry screen's menu has no Go commands: graying or enabling
// an item a menu lacks changes nothing.)
void SetSelectionMenuItems(TMenu* menu, int helpId, unsigned flags) {
  for (int id = 301; id <= 304; ++id) EnableMenuItem(menu, id, flags);
  for (int id = 401; id <= 404; ++id) EnableMenuItem(menu, id, flags);
  EnableMenuItem(menu, helpId, flags);
}

int HelpOf(ScreenId state) {
  const ScreenRegistration* screen = ScreenInState(state);
  return screen ? screen->help : 0;
}

}  // namespace

TDateSelectScreen::TDateSelectScreen(TWindow* parent, std::string title, DateSelectVariant variant)
    : TMainWindow(parent, std::move(title)), variant_(variant) {
  const VariantLayout layout = LayoutOf(variant);
  ScreenState = layout.screenState;
  AddButton(1020, layout.proceedCaption, 318, 310, 310, 57);
  AddButton(1013, "Exit", 318, 367, 310, 57);
  AddButton(1021, "1 Draw Back", 10, 310, 150, 38);
  AddButton(1023, "8 Draws Back", 10, 348, 150, 38);
  if (variant == DateSelectVariant::Entry) {
    AddButton(1022, "1 Draw Ahead", 160, 310, 150, 38);
    AddButton(1024, "8 Draws Ahead", 160, 348, 150, 38);
    AddButton(1026, "Last Draw", 10, 386, 300, 38);
  } else {
    AddButton(1025, "First Draw", 10, 386, 150, 38);
    AddButton(1022, "1 Draw Ahead", 160, 310, 150, 38);
    AddButton(1024, "8 Draws Ahead", 160, 348, 150, 38);
    AddButton(1026, "Last Draw", 160, 386, 150, 38);
  }
  OpenDateSelection(variant);
  SetScreenAttributes();
}

const MessageTable& TDateSelectScreen::GetMessageTable() const {
  static const MessageTable table(
      TMainWindow::GetMessageTable(),
      {OnLButtonDown(&TDateSelectScreen::EvLButtonDown), OnWheel(&TDateSelectScreen::EvWheel),
       OnKey(&TDateSelectScreen::EvKey)});
  return table;
}

int TDateSelectScreen::DayAt(Point at) const {
  const CalendarFigures& f = ComputeCalendarFigures(CurrentVariant());
  for (int i = 1; i <= CalendarRows; ++i)
    for (int j = 1; j <= CalendarColumns; ++j) {
      const CalendarCell& c = f.cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      if (c.day != 0 && at.x >= c.frameLeft && at.x <= c.frameRight && at.y >= c.frameTop &&
          at.y <= c.frameBottom)
        return c.day;
    }
  return 0;
}

void TDateSelectScreen::EvLButtonDown(Point at) {
  const int day = DayAt(at);
  if (day != 0 && SelectDrawOnDay(ScreenState, day)) SendToMainWindow(this, cm_RedrawCalendar);
}

std::string TDateSelectScreen::TooltipAt(Point at) const {
  const int day = DayAt(at);
  return day == 0 ? std::string() : ArchiveDrawReadout(DrawIndexOnDay(day));
}

Rect TDateSelectScreen::TooltipElementAt(Point at) const {
  const CalendarFigures f = ComputeCalendarFigures(CurrentVariant());
  for (int i = 1; i <= CalendarRows; ++i)
    for (int j = 1; j <= CalendarColumns; ++j) {
      const CalendarCell& c = f.cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      const Rect cell{c.frameLeft, c.frameTop, c.frameRight + 1, c.frameBottom + 1};
      if (c.day != 0 && cell.Contains(at)) return cell;
    }
  return {};
}

void TDateSelectScreen::EvWheel(int steps, Point) {
  // Turned away from the user goes back in time, as scrolling up a list does.
  const int id = steps > 0 ? 1021 : 1022;
  for (int k = 0; k < (steps > 0 ? steps : -steps); ++k)
    if (TButton* button = FindButton(id)) GetDesktop()->PushButton(button);
}

void TDateSelectScreen::EvKey(const KeyDown& key) {
  if (key.key == Key::Home && key.mods == 0 && FindButton(1025) == nullptr) {
    if (StepToFirstEntryRow(ScreenState)) SendToMainWindow(this, cm_RedrawCalendar);
    return;
  }
  TMainWindow::EvKey(key);
}

DateSelectVariant TDateSelectScreen::CurrentVariant() const {
  return VariantOfScreenState(ScreenState).value_or(variant_);
}

void TDateSelectScreen::Paint(Canvas& dc, Rect) {
  DrawCalendarFrame(dc);
}

void TDateSelectScreen::DrawCalendarFrame(Canvas& dc) {
  SetBkColor(dc, LightGrey);
  DrawFrame(dc, 1, 1, 636, 438, 3, Red);
  DrawFrame(dc, 5, 5, 313, 434, 3, Magenta);    // calendar panel
  DrawFrame(dc, 313, 5, 632, 434, 3, Magenta);  // draw panel

  SetTextColor(dc, Navy);
  DrawText(dc, 412, 45, "Quintara");
  DrawText(dc, 410, 65, "Numbers Drawn on:");
  switch (CurrentVariant()) {
    case DateSelectVariant::Chart:
      DrawText(dc, 399, 265, "Use Calendar to Select");
      DrawText(dc, 403, 285, "End-Date for the Chart");
      break;
    case DateSelectVariant::Entry:
      DrawText(dc, 405, 265, "Please use Calendar");
      DrawText(dc, 415, 285, "to Select the Date");
      break;
    case DateSelectVariant::Graph:
      DrawText(dc, 395, 265, "Use Calendar to Select");
      DrawText(dc, 393, 285, "Start-Date for the Graph");
      break;
  }

  // The table of the month: heading row, weekday row and six week rows; the number boxes.
  for (int i = -1; i <= 7; ++i) {
    if (i >= 0) {
      const int x = 40 * i + 20;
      if (i == 0 || i == 7) {
        DrawLine(dc, x, 14, x, 301, PS_SOLID, 2, Blue);
      } else {
        DrawLine(dc, x, 50, x, 300, PS_SOLID, 2, Blue);
      }
    }
    if (i >= 1 && i <= 5) DrawFrame(dc, 55 * i + 290, 158, 55 * i + 325, 194, 3, Magenta);
    DrawLine(dc, 21, 36 * i + 50, 300, 36 * i + 50, PS_SOLID, 2, Blue);
  }

  SetTextColor(dc, Yellow);
  for (int i = 0; i <= 6; ++i)
    DrawText(dc, 40 * i + 32, 60, DayNames[static_cast<std::size_t>(i)].substr(0, 2));

  RedrawCalendar();
}

void TDateSelectScreen::RedrawCalendar() {
  Canvas* dc = GetDC(this);
  if (dc == nullptr) return;
  SetBkColor(*dc, LightGrey);

  UpdateSelectedDateTexts();
  const CalendarFigures& f = ComputeCalendarFigures(CurrentVariant());

  // The panel clears the old date from row 99 on; a shorter new date would leave the old
  // one's top rows beside it, so those cells go first.
  dc->FillRect({320, 96, 320 + dateLineWidth_, 96 + FontCellHeight}, LightGrey);
  DrawPanel(*dc, 360, 99, 620, 112, 1, LightGrey);
  SetTextColor(*dc, Yellow);
  DrawText(*dc, 320, 96, f.dateLine);
  dateLineWidth_ = TextWidth(f.dateLine);

  SetTextColor(*dc, Black);
  DrawText(*dc, 82, 24, f.monthHeading);
  for (int i = 1; i <= CalendarRows; ++i) {
    for (int j = 1; j <= CalendarColumns; ++j) {
      const CalendarCell& cell = f.cells[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
      // A grey frame erases the red one of an earlier pick; nothing else draws on the frames,
      // so the other cells' frames would be grey on grey.
      if (cell.picked || (i == redFrameRow_ && j == redFrameColumn_))
        DrawFrame(*dc, cell.frameLeft, cell.frameTop, cell.frameRight, cell.frameBottom, 3,
                  cell.picked ? Red : LightGrey);
      // Six spaces clear a day of an earlier month; a cell whose last text was spaces, or that
      // has shown nothing yet, is light grey already.
      const std::uint64_t bit = std::uint64_t{1} << ((i - 1) * CalendarColumns + (j - 1));
      if (cell.day != 0 || (dayShown_ & bit) != 0) DrawText(*dc, cell.textX, cell.textY, cell.text);
      dayShown_ = cell.day != 0 ? dayShown_ | bit : dayShown_ & ~bit;
    }
  }
  redFrameRow_ = f.pickedRow;
  redFrameColumn_ = f.pickedColumn;

  SetTextColor(*dc, Blue);
  for (std::size_t k = 0; k < f.numberTexts.size(); ++k)
    DrawText(*dc, f.numberTextX[k], f.numberTextY, f.numberTexts[k]);

  ReleaseDC(this, dc);
}

TFrequencyChartSelect::TFrequencyChartSelect(TWindow* parent, std::string title)
    : TDateSelectScreen(parent, std::move(title), DateSelectVariant::Chart) {}

TEntryDateSelect::TEntryDateSelect(TWindow* parent, std::string title)
    : TDateSelectScreen(parent, std::move(title), DateSelectVariant::Entry) {}

TTrendGraphSelect::TTrendGraphSelect(TWindow* parent, std::string title)
    : TDateSelectScreen(parent, std::move(title), DateSelectVariant::Graph) {}

void StepDateSelection(TMainWindow& window, int id) {
  // StepSelection refuses while a follow-on screen is open and for ids the variant lacks.
  if (StepSelection(ScreenState, id)) SendToMainWindow(&window, cm_RedrawCalendar);
}

void ProceedFromDateSelection(TMainWindow& window) {
  if (IsFollowOnState(ScreenState)) return;
  auto* screen = dynamic_cast<TDateSelectScreen*>(&window);
  if (screen == nullptr) return;
  const ScreenRegistration* followOn = FollowOnScreenOf(ScreenState);
  if (followOn == nullptr) return;  // its screen is not installed in this build
  SetSelectionMenuItems(GetMenu(screen), HelpOf(ScreenState), MF_GRAYED);
  OpenWindow(followOn->factory(screen, followOn->title));
}

void ReturnToDateSelection(TMainWindow& followOn) {
  const ScreenRegistration* screen = ScreenInState(ScreenState);
  if (screen == nullptr || screen->over == ss_MainWindow) return;
  SetSelectionMenuItems(GetMenu(followOn.Parent()), HelpOf(screen->over), MF_ENABLED);
  ScreenState = screen->over;
  followOn.CloseWindow();  // the selection screen, uncovered, repaints with its cursor
}

void RedrawCalendarOf(TMainWindow& window) {
  if (auto* screen = dynamic_cast<TDateSelectScreen*>(&window)) screen->RedrawCalendar();
}
