// The desktop's menus under the mouse: popups opened from the bar or the system box, cascades
// opened on hover, an item chosen on release, a click outside or on the open title closing them.
#include <vector>

#include "framework/Desktop.h"
#include "framework/Menu.h"
#include "framework/MenuView.h"
#include "framework/WindowFrame.h"

namespace {

// The system menu's own items; no window binds negative ids.
constexpr int SystemCloseId = -1;
constexpr int SystemMinimiseId = -2;

// A frame with a minimise box offers Minimize too, for a desktop without a window manager.
const std::vector<TMenuItem>& SystemItems(bool minimiseBox) {
  static const std::vector<TMenuItem> closeOnly{MenuItem(SystemCloseId, "Close")};
  static const std::vector<TMenuItem> both{MenuItem(SystemMinimiseId, "Minimize"),
                                           MenuItem(SystemCloseId, "Close")};
  return minimiseBox ? both : closeOnly;
}

}  // namespace

void Desktop::OpenBarItem(TWindow* owner, int index) {
  TMenuItem& item = owner->Attr.Menu->items[static_cast<std::size_t>(index)];
  if (item.grayed) return;
  CloseMenus();
  if (!item.IsPopup()) return SendCommand(owner, item.id);
  menuOwner_ = owner;
  systemMenu_ = false;
  barIndex_ = index;
  const Rect title = MenuBarLayout(*owner->Attr.Menu)[static_cast<std::size_t>(index)];
  popups_.push_back({&item.items, PopupBelow(item.items, title), -1});
}

void Desktop::OpenSystemMenu(TWindow* owner) {
  CloseMenus();
  menuOwner_ = owner;
  systemMenu_ = true;
  barIndex_ = -1;
  const auto& items = SystemItems((owner->Attr.Style & WS_MINIMIZEBOX) != 0);
  popups_.push_back({&items, PopupBelow(items, SystemBoxRect(owner->CaptionArea())), -1});
}

void Desktop::ClosePopupsFrom(std::size_t level) {
  std::vector<Rect> gone;
  while (popups_.size() > level) {
    gone.push_back(popups_.back().rect);
    popups_.pop_back();
  }
  if (popups_.empty() && !keyBar_) {
    menuOwner_ = nullptr;
    systemMenu_ = false;
    barIndex_ = -1;
  }
  for (const Rect& r : gone) Uncover(r);
}

void Desktop::HoverItem(std::size_t level, int index) {
  PopupView& popup = popups_[level];
  if (popup.hot == index && popups_.size() > level + 1) return;  // its submenu is open already
  popup.hot = index;
  ClosePopupsFrom(level + 1);
  const TMenuItem& item = (*popups_[level].items)[static_cast<std::size_t>(index)];
  if (item.IsPopup() && !item.grayed) {
    const Rect parent = popups_[level].rect;
    popups_.push_back(
        {&item.items, PopupBeside(item.items, parent, PopupItemRect(parent, index)), -1});
  }
}

void Desktop::ChooseItem(std::size_t level, int index) {
  const TMenuItem& item = (*popups_[level].items)[static_cast<std::size_t>(index)];
  if (item.grayed || item.IsPopup()) return;  // a grayed item does nothing
  TWindow* owner = menuOwner_;
  const bool system = systemMenu_;
  const int id = item.id;
  CloseMenus();
  if (system) {
    if (id == SystemCloseId) Close(owner);
    if (id == SystemMinimiseId && source_ != nullptr) source_->Minimise();
  } else {
    SendCommand(owner, id);
  }
}

void Desktop::MenuMouseDown(Point at) {
  for (std::size_t level = popups_.size(); level-- > 0;) {
    if (!popups_[level].rect.Contains(at)) continue;
    const int index = PopupItemAt(popups_[level], at);
    if (index >= 0) HoverItem(level, index);
    return;
  }
  // The owner's bar: another title switches popups, the open one's title closes it.
  if (!systemMenu_ && menuOwner_ != nullptr && menuOwner_->HasMenuBar() &&
      MenuBarRect.Contains(at)) {
    const int index = MenuBarItemAt(*menuOwner_->Attr.Menu, at);
    if (index >= 0 && index != barIndex_) return OpenBarItem(menuOwner_, index);
  }
  CloseMenus();  // a click outside closes the menu and goes no further
}

void Desktop::MenuMouseMove(Point at) {
  for (std::size_t level = popups_.size(); level-- > 0;) {
    if (!popups_[level].rect.Contains(at)) continue;
    const int index = PopupItemAt(popups_[level], at);
    if (index >= 0 && index != popups_[level].hot) HoverItem(level, index);
    return;
  }
  if (!systemMenu_ && menuOwner_ != nullptr && menuOwner_->HasMenuBar() &&
      MenuBarRect.Contains(at)) {
    const int index = MenuBarItemAt(*menuOwner_->Attr.Menu, at);
    if (index >= 0 && index != barIndex_ && menuOwner_->Attr.Menu->items[index].IsPopup())
      OpenBarItem(menuOwner_, index);
  }
}

void Desktop::MenuMouseUp(Point at) {
  for (std::size_t level = popups_.size(); level-- > 0;) {
    if (!popups_[level].rect.Contains(at)) continue;
    const int index = PopupItemAt(popups_[level], at);
    if (index >= 0) ChooseItem(level, index);
    return;
  }
}
