// The look of menus: the menu bar of a window and its open popups, laid out in frame pixels.
#pragma once

#include <vector>

#include "canvas/Surface.h"
#include "framework/Menu.h"

inline constexpr int MenuItemHeight = 18;

// Where each bar item's title stands (frame pixels, within the menu bar rows 21..38).
std::vector<Rect> MenuBarLayout(const TMenu& menu);
// The bar item under a frame point, or -1.
int MenuBarItemAt(const TMenu& menu, Point framePoint);
// White bar, black titles (grayed ones in Grey); the title of the open popup highlighted.
void DrawMenuBar(Surface& frame, Rect bar, const TMenu* menu, int highlighted);

// One open popup: its items, where it stands and the highlighted item.
struct PopupView {
  const std::vector<TMenuItem>* items = nullptr;
  Rect rect;
  int hot = -1;
};

// A popup's rectangle with its top-left at p, moved back inside the frame when it would stick out.
Rect PopupRectAt(const std::vector<TMenuItem>& items, Point p);
// Under a bar title (or a caption box).
Rect PopupBelow(const std::vector<TMenuItem>& items, Rect title);
// A cascading submenu beside its item; on the left of its popup when there is no room right.
Rect PopupBeside(const std::vector<TMenuItem>& items, Rect parent, Rect item);
Rect PopupItemRect(Rect popup, int index);
// The item of the popup under a frame point, or -1.
int PopupItemAt(const PopupView& popup, Point framePoint);
void DrawPopup(Surface& frame, const PopupView& popup);
