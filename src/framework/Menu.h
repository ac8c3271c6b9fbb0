// Menus as runtime data: a menu bar of popups, items with ids and grayed state, cascading
// submenus; loading by name from the installed resources, and graying items by command id.
//
//   Attr.Menu = LoadMenu("menu2");                       // in a window's constructor
//   EnableMenuItem(GetMenu(mainWindow), 12, MF_GRAYED);  // by command id, submenus included
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TWindow;

struct TMenuItem {
  int id = 0;  // command id; 0 for a popup
  std::string text;
  bool grayed = false;
  std::vector<TMenuItem> items;  // nonempty: a popup (in the bar) or a cascading submenu
  bool atRightEnd = false;       // stands apart at the bar's right end ("Help" always does)

  bool IsPopup() const { return !items.empty(); }
};

// A menu bar: its items from left to right, normally popups.
struct TMenu {
  std::vector<TMenuItem> items;
};

TMenuItem MenuItem(int id, std::string text);
TMenuItem MenuPopup(std::string text, std::vector<TMenuItem> items, bool atRightEnd = false);

enum MenuFlags : unsigned { MF_ENABLED = 0, MF_GRAYED = 1 };

// The menu resource of that name (matched without regard to case), or nullptr when the
// installed resources have none.
std::unique_ptr<TMenu> LoadMenu(std::string_view name);
// The window's menu bar, or nullptr.
TMenu* GetMenu(TWindow* window);
// Enables or grays every command item with that id, in submenus too. Returns the previous state
// (MF_ENABLED or MF_GRAYED) of the first such item, or -1 when the menu has none (no effect).
int EnableMenuItem(TMenu* menu, int id, unsigned flags);

// The command item with that id anywhere in the menu; nullptr if none.
TMenuItem* FindMenuItem(TMenu& menu, int id);
const TMenuItem* FindMenuItem(const TMenu& menu, int id);
// Indices from the bar down to the command item with that id (bar index, then one index per
// popup level); empty when the menu has no such item.
std::vector<int> MenuItemPath(const TMenu& menu, int id);
// Whether the bar item stands at the right end.
bool AtRightEnd(const TMenuItem& barItem);
// Appends the ids of the command items among these, cascades included, in menu order.
void AddCommandIds(const std::vector<TMenuItem>& items, std::vector<int>& ids);
