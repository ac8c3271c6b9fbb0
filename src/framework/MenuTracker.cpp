// The menus in use: popups opened from the bar or the system box, cascades opened on hover, an
// item chosen on release, a click outside closing them; and the same menus walked with the keys.
#include "framework/MenuTracker.h"

#include <cctype>
#include <string>
#include <utility>

#include "framework/Menu.h"
#include "framework/Window.h"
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

// The first letter a user sees on an item or title (menus pad some texts with spaces).
char FirstLetter(const std::string& text) {
  for (char c : text)
    if (c != ' ') return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return 0;
}

// The next enabled item from `from` going by `step` (1 or -1), wrapping round; -1 when none.
int NextEnabled(const std::vector<TMenuItem>& items, int from, int step) {
  const int n = static_cast<int>(items.size());
  for (int k = 1; k <= n; ++k) {
    const int i = ((from + step * k) % n + n) % n;
    if (!items[static_cast<std::size_t>(i)].grayed) return i;
  }
  return -1;
}

}  // namespace

int MenuTracker::HighlightedTitle(const TWindow* window) const {
  return owner_ == window && !systemMenu_ ? barIndex_ : -1;
}

// Every public step ends here: the outcome gathered during it goes to the caller.
MenuOutcome MenuTracker::Done() {
  return std::exchange(outcome_, {});
}

void MenuTracker::Choose(MenuOutcome::Act act, TWindow* owner, int id) {
  outcome_.act = act;
  outcome_.owner = owner;
  outcome_.id = id;
}

// ---------------------------------------------------------------- opening and closing

MenuOutcome MenuTracker::CloseAll() {
  CloseMenus();
  return Done();
}

void MenuTracker::CloseMenus() {
  keyBar_ = false;
  ClosePopupsFrom(0);
}

void MenuTracker::ClosePopupsFrom(std::size_t level) {
  while (popups_.size() > level) {
    outcome_.closed.push_back(popups_.back().rect);
    popups_.pop_back();
  }
  if (popups_.empty() && !keyBar_) {
    owner_ = nullptr;
    systemMenu_ = false;
    barIndex_ = -1;
  }
}

MenuOutcome MenuTracker::ClickTitle(TWindow* owner, int index) {
  OpenBarItem(owner, index);
  return Done();
}

void MenuTracker::OpenBarItem(TWindow* owner, int index) {
  TMenuItem& item = owner->Attr.Menu->items[static_cast<std::size_t>(index)];
  if (item.grayed) return;
  CloseMenus();
  if (!item.IsPopup()) return Choose(MenuOutcome::Act::Command, owner, item.id);
  owner_ = owner;
  systemMenu_ = false;
  barIndex_ = index;
  const Rect title = MenuBarLayout(*owner->Attr.Menu)[static_cast<std::size_t>(index)];
  popups_.push_back({&item.items, PopupBelow(item.items, title), -1});
}

MenuOutcome MenuTracker::OpenSystemMenu(TWindow* owner, bool fromKeys) {
  OpenSystem(owner);
  if (fromKeys) popups_[0].hot = NextEnabled(*popups_[0].items, -1, 1);
  return Done();
}

void MenuTracker::OpenSystem(TWindow* owner) {
  CloseMenus();
  owner_ = owner;
  systemMenu_ = true;
  barIndex_ = -1;
  const auto& items = SystemItems((owner->Attr.Style & WS_MINIMIZEBOX) != 0);
  popups_.push_back({&items, PopupBelow(items, SystemBoxRect(owner->CaptionArea())), -1});
}

// Highlights an item; a cascade's submenu opens beside it.
void MenuTracker::HoverItem(std::size_t level, int index) {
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

void MenuTracker::ChooseItem(std::size_t level, int index) {
  const TMenuItem& item = (*popups_[level].items)[static_cast<std::size_t>(index)];
  if (item.grayed || item.IsPopup()) return;  // a grayed item does nothing
  TWindow* owner = owner_;
  const bool system = systemMenu_;
  const int id = item.id;
  CloseMenus();
  if (!system)
    Choose(MenuOutcome::Act::Command, owner, id);
  else if (id == SystemCloseId)
    Choose(MenuOutcome::Act::Close, owner, id);
  else if (id == SystemMinimiseId)
    Choose(MenuOutcome::Act::Minimise, owner, id);
}

// ---------------------------------------------------------------- the mouse

MenuOutcome MenuTracker::MouseDown(Point at) {
  for (std::size_t level = popups_.size(); level-- > 0;) {
    if (!popups_[level].rect.Contains(at)) continue;
    const int index = PopupItemAt(popups_[level], at);
    if (index >= 0) HoverItem(level, index);
    return Done();
  }
  // The owner's bar: another title switches popups, the open one's title closes it.
  if (!systemMenu_ && owner_ != nullptr && owner_->HasMenuBar() && MenuBarRect.Contains(at)) {
    const int index = MenuBarItemAt(*owner_->Attr.Menu, at);
    if (index >= 0 && index != barIndex_) {
      OpenBarItem(owner_, index);
      return Done();
    }
  }
  CloseMenus();  // a click outside closes the menu and goes no further
  return Done();
}

MenuOutcome MenuTracker::MouseMove(Point at) {
  for (std::size_t level = popups_.size(); level-- > 0;) {
    if (!popups_[level].rect.Contains(at)) continue;
    const int index = PopupItemAt(popups_[level], at);
    if (index >= 0 && index != popups_[level].hot) HoverItem(level, index);
    return Done();
  }
  if (!systemMenu_ && owner_ != nullptr && owner_->HasMenuBar() && MenuBarRect.Contains(at)) {
    const int index = MenuBarItemAt(*owner_->Attr.Menu, at);
    if (index >= 0 && index != barIndex_ && owner_->Attr.Menu->items[index].IsPopup())
      OpenBarItem(owner_, index);
  }
  return Done();
}

MenuOutcome MenuTracker::MouseUp(Point at) {
  for (std::size_t level = popups_.size(); level-- > 0;) {
    if (!popups_[level].rect.Contains(at)) continue;
    const int index = PopupItemAt(popups_[level], at);
    if (index >= 0) ChooseItem(level, index);
    break;
  }
  return Done();
}

// ---------------------------------------------------------------- the keys

MenuOutcome MenuTracker::SelectBar(TWindow* owner) {
  SelectBarItem(owner, 0);
  return Done();
}

MenuOutcome MenuTracker::OpenTitleByLetter(TWindow* owner, char letter) {
  OpenTitleFrom(owner, letter, 0);
  return Done();
}

MenuOutcome MenuTracker::AltUp(TWindow* barOwner) {
  if (!altAlone_) return Done();
  altAlone_ = false;
  if (Active())
    CloseMenus();
  else if (barOwner != nullptr)
    SelectBarItem(barOwner, 0);
  return Done();
}

void MenuTracker::SelectBarItem(TWindow* owner, int index) {
  CloseMenus();
  if (owner == nullptr || !owner->HasMenuBar() || owner->Attr.Menu == nullptr) return;
  const int n = static_cast<int>(owner->Attr.Menu->items.size());
  if (n == 0) return;
  owner_ = owner;
  systemMenu_ = false;
  barIndex_ = (index % n + n) % n;
  keyBar_ = true;
}

// Opens a bar title's popup with its first enabled item highlighted, as the keys open it.
void MenuTracker::OpenBarItemFromKeys(TWindow* owner, int index) {
  const int n = static_cast<int>(owner->Attr.Menu->items.size());
  index = (index % n + n) % n;
  if (owner->Attr.Menu->items[static_cast<std::size_t>(index)].grayed) {
    SelectBarItem(owner, index);  // a grayed title opens nothing, but the selection moves on
    return;
  }
  OpenBarItem(owner, index);
  if (!popups_.empty()) popups_[0].hot = NextEnabled(*popups_[0].items, -1, 1);
}

void MenuTracker::MoveHot(std::size_t level, int step) {
  PopupView& popup = popups_[level];
  const int next = NextEnabled(*popup.items, popup.hot < 0 && step < 0 ? 0 : popup.hot, step);
  if (next < 0) return;
  popup.hot = next;
  ClosePopupsFrom(level + 1);
}

void MenuTracker::OpenCascadeFromKeys(std::size_t level) {
  const int hot = popups_[level].hot;
  HoverItem(level, hot);
  if (popups_.size() > level + 1 && popups_[level + 1].hot < 0)
    popups_[level + 1].hot = NextEnabled(*popups_[level + 1].items, -1, 1);
}

// The first title from `start` on (wrapping round) that begins with the letter: titles that share
// it are reached in turn, Go Back, then Go Forward, then Go Back again.
bool MenuTracker::OpenTitleFrom(TWindow* owner, char letter, int start) {
  if (owner == nullptr || !owner->HasMenuBar() || owner->Attr.Menu == nullptr) return false;
  const auto& items = owner->Attr.Menu->items;
  const int n = static_cast<int>(items.size());
  for (int k = 0; k < n; ++k) {
    const int i = ((start + k) % n + n) % n;
    if (FirstLetter(items[static_cast<std::size_t>(i)].text) == letter) {
      OpenBarItemFromKeys(owner, i);
      return true;
    }
  }
  return false;
}

MenuOutcome MenuTracker::TakeKey(const KeyDown& key) {
  if (owner_ == nullptr) return Done();
  if (keyBar_)
    BarTitleKey(owner_, key);
  else if (!popups_.empty())
    PopupKey(owner_, key);
  return Done();
}

// A title of the bar selected, nothing open.
void MenuTracker::BarTitleKey(TWindow* owner, const KeyDown& key) {
  switch (key.key) {
    case Key::Left: SelectBarItem(owner, barIndex_ - 1); break;
    case Key::Right: SelectBarItem(owner, barIndex_ + 1); break;
    case Key::Down:
    case Key::Enter: OpenBarItemFromKeys(owner, barIndex_); break;
    case Key::Escape:
    case Key::F10: CloseMenus(); break;
    case Key::Char: OpenTitleFrom(owner, key.ch, barIndex_); break;
    default: break;
  }
}

// A popup open: the keys act on the innermost one.
void MenuTracker::PopupKey(TWindow* owner, const KeyDown& key) {
  const std::size_t level = popups_.size() - 1;
  PopupView& popup = popups_[level];
  const std::vector<TMenuItem>& items = *popup.items;
  const TMenuItem* hot = popup.hot >= 0 ? &items[static_cast<std::size_t>(popup.hot)] : nullptr;
  const bool bar = !systemMenu_ && owner->Attr.Menu != nullptr;
  switch (key.key) {
    case Key::Up: MoveHot(level, -1); break;
    case Key::Down: MoveHot(level, 1); break;
    case Key::Right:
      if (hot != nullptr && hot->IsPopup() && !hot->grayed)
        OpenCascadeFromKeys(level);
      else if (bar)
        OpenBarItemFromKeys(owner, barIndex_ + 1);
      break;
    case Key::Left:
      if (level > 0)
        ClosePopupsFrom(level);
      else if (bar)
        OpenBarItemFromKeys(owner, barIndex_ - 1);
      break;
    case Key::Enter:
      if (hot == nullptr || hot->grayed) break;
      if (hot->IsPopup())
        OpenCascadeFromKeys(level);
      else
        ChooseItem(level, popup.hot);
      break;
    case Key::Escape:
      if (level > 0)
        ClosePopupsFrom(level);
      else if (bar)
        SelectBarItem(owner, barIndex_);  // back to the title
      else
        CloseMenus();
      break;
    case Key::F10: CloseMenus(); break;
    case Key::Char: PopupLetter(owner, level, key); break;
    default: break;
  }
}

// A letter in a popup: one item with it is chosen (a submenu opened); several are visited in
// turn; none moves on to the next title with it. Alt+letter goes to the bar's titles at once.
void MenuTracker::PopupLetter(TWindow* owner, std::size_t level, const KeyDown& key) {
  const bool bar = !systemMenu_ && owner->Attr.Menu != nullptr;
  if ((key.mods & KeyAlt) != 0) {
    if (bar) OpenTitleFrom(owner, key.ch, barIndex_ + 1);
    return;
  }
  if ((key.mods & KeyCtrl) != 0) return;  // Ctrl+C is no letter of an item
  PopupView& popup = popups_[level];
  const std::vector<TMenuItem>& items = *popup.items;
  const int n = static_cast<int>(items.size());
  int next = -1, matches = 0;
  for (int k = 1; k <= n; ++k) {
    const int i = (popup.hot + k + n) % n;
    const TMenuItem& item = items[static_cast<std::size_t>(i)];
    if (item.grayed || FirstLetter(item.text) != key.ch) continue;
    if (matches++ == 0) next = i;
  }
  if (matches == 0) {
    if (level == 0 && bar) OpenTitleFrom(owner, key.ch, barIndex_ + 1);
    return;
  }
  popup.hot = next;
  ClosePopupsFrom(level + 1);
  if (matches == 1) {
    if (items[static_cast<std::size_t>(next)].IsPopup())
      OpenCascadeFromKeys(level);
    else
      ChooseItem(level, next);
  }
}
