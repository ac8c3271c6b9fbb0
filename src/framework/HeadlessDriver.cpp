// Headless driving: the events of a button press, a menu choice, a click and OK, as a user makes
// them.
#include "framework/HeadlessDriver.h"

#include <vector>

#include "framework/Button.h"
#include "framework/Desktop.h"
#include "framework/Dialog.h"
#include "framework/Menu.h"
#include "framework/MenuView.h"
#include "framework/WindowFrame.h"

namespace {

// Each step checks that it can start, closes open menus, turns a client point or the centre of a
// target into frame coordinates and dispatches mouse events there. The events therefore go through
// the desktop's ordinary input handling instead of calling a button or command directly.
// PressButton, ChooseMenuItem and Click refuse while a dialog is open, and PressOk needs one.
Point Centre(Rect r) {
  return {r.left + r.Width() / 2, r.top + r.Height() / 2};
}

// Button bounds and click points count from the client area, events from the frame: with the
// origin at (1,39), client (10,5) becomes (11,44).
Point ToFrame(const TWindow* w, Point client) {
  return {client.x + w->ClientOrigin().x, client.y + w->ClientOrigin().y};
}

}  // namespace

bool HeadlessDriver::PressButton(int id) {
  Desktop::Busy busy(desktop_);
  TWindow* top = desktop_.TopWindow();
  if (top == nullptr || desktop_.Dialog() != nullptr) return false;
  TButton* button = top->FindButton(id);
  if (button == nullptr || !button->Enabled()) return false;
  const Point centre = Centre(button->Bounds());
  if (top->ButtonAt(centre) != button) return false;  // hidden under another button
  desktop_.CloseMenus();
  const Point at = ToFrame(top, centre);
  desktop_.Dispatch(MouseDown{at});
  desktop_.Dispatch(MouseUp{at});
  return true;
}

bool HeadlessDriver::ChooseMenuItem(int id) {
  Desktop::Busy busy(desktop_);
  TWindow* top = desktop_.TopWindow();
  if (top == nullptr || desktop_.Dialog() != nullptr || top->Attr.Menu == nullptr) return false;
  const TMenu& menu = *top->Attr.Menu;
  const std::vector<int> path = MenuItemPath(menu, id);
  if (path.empty()) return false;
  const std::vector<TMenuItem>* items = &menu.items;
  // Walks the whole path before any event is sent, so a grayed title, submenu or item ends the
  // step with the menus untouched.
  for (int k : path) {
    const TMenuItem& item = (*items)[static_cast<std::size_t>(k)];
    if (item.grayed) return false;
    items = &item.items;
  }
  desktop_.CloseMenus();
  // As a user would: click the title, move down the cascades, click the item.
  const Point title = Centre(MenuBarLayout(menu)[static_cast<std::size_t>(path[0])]);
  desktop_.Dispatch(MouseDown{title});
  // The press on the title is the whole choice here, so no release follows.
  if (path.size() == 1) return true;  // a command standing in the bar itself
  desktop_.Dispatch(MouseUp{title});
  // path[0] is the bar title, so popup `level` holds item path[level + 1]. For {2, 0, 3}, level 0
  // moves onto item 0 to open its cascade, and level 1 moves onto item 3 and clicks it.
  for (std::size_t level = 0; level + 1 < path.size(); ++level) {
    // Each popup's rectangle exists only once the previous events have opened it, so the count is
    // checked before indexing.
    if (desktop_.Popups().size() != level + 1) {
      desktop_.CloseMenus();
      return false;
    }
    const Point item = Centre(PopupItemRect(desktop_.Popups()[level].rect, path[level + 1]));
    desktop_.Dispatch(MouseMove{item});
    if (level + 2 == path.size()) {
      desktop_.Dispatch(MouseDown{item});
      desktop_.Dispatch(MouseUp{item});
    }
  }
  return true;
}

bool HeadlessDriver::Click(Point client) {
  Desktop::Busy busy(desktop_);
  TWindow* top = desktop_.TopWindow();
  if (top == nullptr || desktop_.Dialog() != nullptr || !top->ClientBounds().Contains(client))
    return false;
  desktop_.CloseMenus();
  const Point at = ToFrame(top, client);
  desktop_.Dispatch(MouseDown{at});
  desktop_.Dispatch(MouseUp{at});
  return true;
}

bool HeadlessDriver::PressOk() {
  Desktop::Busy busy(desktop_);
  TDialog* dialog = desktop_.Dialog();
  if (dialog == nullptr) return false;
  desktop_.CloseMenus();
  TButton* ok = dialog->FindButton(IDOK);
  if (ok != nullptr && ok->Enabled()) {
    const Point at = ToFrame(dialog, Centre(ok->Bounds()));
    desktop_.Dispatch(MouseDown{at});
    desktop_.Dispatch(MouseUp{at});
  } else {
    // Desktop::OnKey answers Enter in a dialog by sending it IDOK, which serves a dialog with no
    // enabled OK button to click.
    desktop_.Dispatch(KeyDown{Key::Enter});
  }
  return true;
}
