// The menu resources: every window's menu bar as plain data, looked up by name.
#pragma once

#include <string_view>
#include <vector>

// One entry of a menu: a command item, or (when it has items) a popup or cascading submenu.
struct MenuItemResource {
  int id = 0;  // command id; 0 for a popup
  std::string_view text;
  std::vector<MenuItemResource> items;  // nonempty: a popup, or a submenu that cascades beside it
  bool atRightEnd = false;              // the "Help" popup stands apart at the bar's right end

  bool IsPopup() const { return !items.empty(); }
  friend bool operator==(const MenuItemResource&, const MenuItemResource&) = default;
};

// A menu bar: its popups from left to right ("Help" always last, flagged atRightEnd).
struct MenuResource {
  std::string_view name;  // as the resource is named: "MENUM", "MENU1" ... "MENU0", "MENU_1" ...
  std::vector<MenuItemResource> popups;
};

// Every menu resource: MENUM, MENU1 to MENU9, MENU0, MENU_1 to MENU_3.
const std::vector<MenuResource>& MenuResources();

// The menu of that name, matched without regard to case ("menum", "menu_1"); nullptr if none.
const MenuResource* FindMenuResource(std::string_view name);

// The command item with that id anywhere in the menu (submenus included); nullptr if none.
const MenuItemResource* FindMenuItem(const MenuResource& menu, int id);
