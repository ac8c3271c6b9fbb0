// The command ids a menu offers, submenus included, for tests that walk every item.
#pragma once

#include <vector>

#include "resources/MenuResources.h"

// Items are a menu resource's (MenuItemResource) or a window's menu (TMenuItem).
template <typename Item>
void AddMenuCommandIds(const std::vector<Item>& items, std::vector<int>& ids) {
  for (const Item& item : items) {
    if (item.IsPopup())
      AddMenuCommandIds(item.items, ids);
    else
      ids.push_back(item.id);
  }
}

// Every command item of a menu resource, in menu order.
inline std::vector<int> MenuCommandIds(const MenuResource& menu) {
  std::vector<int> ids;
  for (const MenuItemResource& popup : menu.popups) AddMenuCommandIds(popup.items, ids);
  return ids;
}
