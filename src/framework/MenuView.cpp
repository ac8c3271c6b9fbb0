// The look of menus: bar layout, popup placement, and their drawing on the frame.
#include "framework/MenuView.h"

#include <algorithm>

#include "canvas/Canvas.h"
#include "canvas/Font.h"
#include "framework/Events.h"

namespace {

// Menu geometry is computed afresh from the item texts and fixed paddings, and hit tests use the
// same rectangle functions as the drawing, so a click lands on what is shown. Bar titles come from
// MenuBarLayout; a popup gets its rectangle once, from PopupBelow or PopupBeside, and
// PopupItemRect then divides it into rows. A change to a padding or to a border offset must
// therefore keep sizing, placement and drawing in step.
constexpr int TitlePad = 8;       // each side of a bar title's text
constexpr int ItemTextLeft = 16;  // room for a check mark, as menus keep it
constexpr int ItemTextRight = 16;
constexpr int ArrowRoom = 8;  // for the cascade arrow of a submenu item

void Text(Surface& frame, int x, int y, const std::string& text, Colour ink, Colour back,
          Rect clip) {
  Canvas dc(frame, clip);
  SetTextColor(dc, ink);
  SetBkColor(dc, back);
  TextOut(dc, x, y, text, static_cast<int>(text.size()));
}

}  // namespace

// Works in two passes, because the right-end group can be placed only once its total width is
// known. With right-end widths 40 and 50, the first starts 90 pixels before the bar's right edge
// and the second 50 before it. The result keeps the order of the menu's items, so its indices fit
// both.
std::vector<Rect> MenuBarLayout(const TMenu& menu) {
  std::vector<Rect> rects(menu.items.size());
  int x = MenuBarRect.left;
  int rightWidth = 0;
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    const int w = TextWidth(menu.items[i].text) + 2 * TitlePad;
    if (AtRightEnd(menu.items[i])) {
      rightWidth += w;
      continue;
    }
    rects[i] = {x, MenuBarRect.top, x + w, MenuBarRect.bottom};
    x += w;
  }
  int rx = MenuBarRect.right - rightWidth;
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    if (!AtRightEnd(menu.items[i])) continue;
    const int w = TextWidth(menu.items[i].text) + 2 * TitlePad;
    rects[i] = {rx, MenuBarRect.top, rx + w, MenuBarRect.bottom};
    rx += w;
  }
  return rects;
}

int MenuBarItemAt(const TMenu& menu, Point p) {
  const std::vector<Rect> rects = MenuBarLayout(menu);
  for (std::size_t i = 0; i < rects.size(); ++i)
    if (rects[i].Contains(p)) return static_cast<int>(i);
  return -1;
}

void DrawMenuBar(Surface& frame, Rect bar, const TMenu* menu, int highlighted) {
  frame.FillRect(bar, White);
  if (menu == nullptr) return;
  const std::vector<Rect> rects = MenuBarLayout(*menu);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const TMenuItem& item = menu->items[i];
    const bool hot = static_cast<int>(i) == highlighted;
    // Clipping to the bar keeps a title that is too long from painting outside it.
    const Rect r = Intersect(rects[i], bar);
    if (hot) frame.FillRect(r, Navy);
    // Grayed is tested first, so a grayed title stays Grey even when highlighted.
    const Colour ink = item.grayed ? Grey : hot ? White : Black;
    Text(frame, r.left + TitlePad, r.top + 1, item.text, ink, hot ? Navy : White, r);
  }
}

Rect PopupRectAt(const std::vector<TMenuItem>& items, Point p) {
  int textWidth = 0;
  bool cascades = false;
  for (const TMenuItem& item : items) {
    textWidth = std::max(textWidth, TextWidth(item.text));
    cascades = cascades || item.IsPopup();
  }
  // The 2 is the border, one pixel on each side: a widest text of 60 gives 94, or 102 if some item
  // has a submenu.
  const int w = 2 + ItemTextLeft + textWidth + ItemTextRight + (cascades ? ArrowRoom : 0);
  const int h = 2 + static_cast<int>(items.size()) * MenuItemHeight;
  // The outer max wins, so a popup larger than the frame starts at 0 and sticks out at the far
  // side.
  const int x = std::max(0, std::min(p.x, FrameWidth - w));
  const int y = std::max(0, std::min(p.y, FrameHeight - h));
  return {x, y, x + w, y + h};
}

Rect PopupBelow(const std::vector<TMenuItem>& items, Rect title) {
  return PopupRectAt(items, {title.left, title.bottom});
}

Rect PopupBeside(const std::vector<TMenuItem>& items, Rect parent, Rect item) {
  // The one-pixel shifts make the two borders overlap and put the submenu's first row level with
  // its parent item.
  const Rect right = PopupRectAt(items, {parent.right - 1, item.top - 1});
  // A smaller left means PopupRectAt had to push the popup back, so there is no room on the right.
  if (right.left >= parent.right - 1) return right;
  // Placed at x = 0 only to learn the width; with parent.left 300 and width 94 the submenu then
  // spans 207 to 301.
  const Rect size = PopupRectAt(items, {0, item.top - 1});
  return PopupRectAt(items, {parent.left - size.Width() + 1, item.top - 1});
}

Rect PopupItemRect(Rect popup, int index) {
  // The 1 skips the top border: with popup.top 38, item 2 starts at 39 + 36 = 75.
  const int top = popup.top + 1 + index * MenuItemHeight;
  return {popup.left + 1, top, popup.right - 1, top + MenuItemHeight};
}

int PopupItemAt(const PopupView& popup, Point p) {
  if (popup.items == nullptr) return -1;
  for (int i = 0; i < static_cast<int>(popup.items->size()); ++i)
    if (PopupItemRect(popup.rect, i).Contains(p)) return i;
  return -1;
}

void DrawPopup(Surface& frame, const PopupView& popup) {
  const Rect r = popup.rect;
  frame.FillRect(r, Black);
  frame.FillRect({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, White);
  for (int i = 0; i < static_cast<int>(popup.items->size()); ++i) {
    const TMenuItem& item = (*popup.items)[i];
    const Rect ir = PopupItemRect(r, i);
    const bool hot = i == popup.hot;
    const Colour back = hot ? Navy : White;
    if (hot) frame.FillRect(ir, Navy);
    const Colour ink = item.grayed ? Grey : hot ? White : Black;
    // The row already starts one pixel inside the popup, hence the -1: text begins ItemTextLeft
    // from the outer edge.
    Text(frame, ir.left + ItemTextLeft - 1, ir.top + 1, item.text, ink, back, ir);
    if (item.IsPopup()) {  // a small arrow pointing to where the submenu opens
      const int cx = ir.right - 10, cy = ir.top + MenuItemHeight / 2;
      // Four one-pixel columns of heights 7, 5, 3 and 1 form a triangle pointing right.
      for (int k = 0; k < 4; ++k) frame.FillRect({cx + k, cy - 3 + k, cx + k + 1, cy + 4 - k}, ink);
    }
  }
}
