// Menu data: makers, loading by name, graying by command id and item look-up.
#include "framework/Menu.h"

#include "framework/Resources.h"
#include "framework/Window.h"

// A menu is a tree of items held by value, and the functions here walk it depth first, descending
// into popups and matching or collecting only the command items below them. When an id occurs more
// than once, FindMenuItem and MenuItemPath settle on the first, while EnableMenuItem changes every
// one.
TMenuItem MenuItem(int id, std::string text) {
  return {id, std::move(text), false, {}, false};
}

TMenuItem MenuPopup(std::string text, std::vector<TMenuItem> items, bool atRightEnd) {
  return {0, std::move(text), false, std::move(items), atRightEnd};
}

std::unique_ptr<TMenu> LoadMenu(std::string_view name) {
  std::optional<TMenu> menu = ProvideMenu(name);
  if (!menu) return nullptr;
  return std::make_unique<TMenu>(std::move(*menu));
}

TMenu* GetMenu(TWindow* window) {
  return window != nullptr ? window->Attr.Menu.get() : nullptr;
}

namespace {

// Visits every command item (not the popups themselves) in the items and their submenus.
template <class Items, class F>
void ForEachCommand(Items& items, F&& visit) {
  for (auto& item : items) {
    if (item.IsPopup())
      ForEachCommand(item.items, visit);
    else
      visit(item);
  }
}

template <class Menu>
auto* Find(Menu& menu, int id) {
  // The decltype gives a const or non-const item pointer to match the menu, so one template serves
  // both overloads. The result points into the menu's own vectors and lasts only as long as they
  // are not changed.
  decltype(&menu.items.front()) found = nullptr;
  ForEachCommand(menu.items, [&](auto& item) {
    if (found == nullptr && item.id == id) found = &item;
  });
  return found;
}

bool PathTo(const std::vector<TMenuItem>& items, int id, std::vector<int>& path) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    path.push_back(static_cast<int>(i));
    // The index stays on the path only if the id lies at or below it: the second item of the third
    // title gives {2, 1}.
    if (items[i].IsPopup() ? PathTo(items[i].items, id, path) : items[i].id == id) return true;
    path.pop_back();
  }
  return false;
}

}  // namespace

int EnableMenuItem(TMenu* menu, int id, unsigned flags) {
  if (menu == nullptr) return -1;
  int previous = -1;
  ForEachCommand(menu->items, [&](TMenuItem& item) {
    if (item.id != id) return;
    // The first match supplies the returned state; -1 means that no command has the id.
    if (previous < 0) previous = item.grayed ? MF_GRAYED : MF_ENABLED;
    item.grayed = (flags & MF_GRAYED) != 0;
  });
  return previous;
}

TMenuItem* FindMenuItem(TMenu& menu, int id) {
  return Find(menu, id);
}
const TMenuItem* FindMenuItem(const TMenu& menu, int id) {
  return Find(menu, id);
}

std::vector<int> MenuItemPath(const TMenu& menu, int id) {
  std::vector<int> path;
  if (!PathTo(menu.items, id, path)) path.clear();
  return path;
}

bool AtRightEnd(const TMenuItem& barItem) {
  return barItem.atRightEnd || barItem.text == "Help";
}

// Appends to `ids` without clearing it, and repeated ids stay repeated.
void AddCommandIds(const std::vector<TMenuItem>& items, std::vector<int>& ids) {
  for (const TMenuItem& item : items) {
    if (item.IsPopup())
      AddCommandIds(item.items, ids);
    else
      ids.push_back(item.id);
  }
}
