// The rehearsal: each screen as a user reaches it, by the mouse, on a program of its own.
#include "startup/ScreenRehearsal.h"

#include <algorithm>

#include "app/ScreenRegistry.h"
#include "framework/Desktop.h"
#include "framework/Dialog.h"
#include "framework/HeadlessDriver.h"
#include "framework/Menu.h"

namespace {

constexpr int ExitScreenId = 1013;
constexpr int ProceedId = 1020;  // a date selection's way on to the screen behind it
constexpr int ReturnId = 1017;   // and back

}  // namespace

ScreenRehearsal::ScreenRehearsal() : program_(StartHeadless(BuiltInDraws{})) {
  if (!program_.app) return;
  for (const ScreenRegistration& screen : RegisteredScreens())
    if (screen.button != 0) buttons_.push_back(screen.button);
  std::reverse(buttons_.begin(), buttons_.end());
}

bool ScreenRehearsal::Step() {
  if (buttons_.empty()) return false;
  const int button = buttons_.back();
  buttons_.pop_back();
  Visit(button);
  return true;
}

void ScreenRehearsal::Visit(int button) {
  Desktop& desktop = program_.app->GetDesktop();
  TWindow* main = desktop.MainWindow();
  if (!Drive(desktop).PressButton(button)) return;
  desktop.RunUntilIdle();
  desktop.Frame();
  TWindow* screen = desktop.TopWindow();
  if (screen == main) return;
  shown_.push_back(screen->Title());
  ShowHelp();
  if (screen->FindButton(ProceedId) != nullptr && Drive(desktop).PressButton(ProceedId)) {
    desktop.RunUntilIdle();
    desktop.Frame();
    if (desktop.TopWindow() != screen) {
      shown_.push_back(desktop.TopWindow()->Title());
      ShowHelp();
      Drive(desktop).PressButton(ReturnId);
      desktop.RunUntilIdle();
    }
  }
  Drive(desktop).PressButton(ExitScreenId);
  desktop.RunUntilIdle();
  desktop.Frame();
}

// Every item of the top window's Help menu, each dialog shown and closed with OK.
void ScreenRehearsal::ShowHelp() {
  Desktop& desktop = program_.app->GetDesktop();
  TWindow* top = desktop.TopWindow();
  if (top->Attr.Menu == nullptr) return;
  std::vector<int> ids;
  for (const TMenuItem& bar : top->Attr.Menu->items)
    if (AtRightEnd(bar)) AddCommandIds(bar.items, ids);
  for (int id : ids) {
    if (!Drive(desktop).ChooseMenuItem(id)) continue;
    desktop.RunUntilIdle();
    desktop.Frame();
    if (const TDialog* dialog = desktop.Dialog()) {
      shown_.push_back(dialog->Title());
      Drive(desktop).PressOk();
      desktop.RunUntilIdle();
    }
  }
}
