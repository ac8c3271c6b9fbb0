// Tooltips: their place beside the pointer and their look.
#include "framework/Tooltip.h"

#include <algorithm>

#include "canvas/Canvas.h"
#include "canvas/Font.h"
#include "framework/Events.h"

// Works out where a tooltip stands, then draws it into the frame. TooltipRectAt sizes the box from
// its text and returns the first candidate place that misses the element. DrawTooltip takes such a
// box, and its text offsets of 4 and 2 match the padding counted into that size.
Rect TooltipRectAt(const std::string& text, Point pointer, Rect element) {
  const int w = std::min(TextWidth(text) + 8, ClientRect.Width());
  const int h = FontCellHeight + 4;
  // The right and bottom edges lie one past the pointer, which makes an element of one pixel.
  if (element.Empty()) element = {pointer.x, pointer.y, pointer.x + 1, pointer.y + 1};
  const auto placed = [&](int left, int top) {
    left = std::clamp(left, ClientRect.left, ClientRect.right - w);
    top = std::clamp(top, ClientRect.top, ClientRect.bottom - h);
    return Rect{left, top, left + w, top + h};
  };
  // Below the pointer's arrow, as the tooltips of the era stood, unless that covers the element.
  const Rect tries[] = {
      placed(pointer.x + 2, pointer.y + 20), placed(element.right + 2, pointer.y + 20),
      placed(pointer.x + 2, element.bottom + 2), placed(element.left - w - 2, pointer.y + 20),
      placed(pointer.x + 2, element.top - h - 2)};
  for (const Rect& r : tries)
    if (Intersect(r, element).Empty()) return r;
  // Every place, once moved inside the client area, touches the element, so the first choice is
  // used despite the overlap.
  return tries[0];
}

void DrawTooltip(Surface& frame, const std::string& text, Rect r) {
  frame.FillRect(r, Black);
  frame.FillRect({r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, TooltipBackground);
  Canvas dc(frame, {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
  SetTextColor(dc, Black);
  SetBkColor(dc, TooltipBackground);
  TextOut(dc, r.left + 4, r.top + 2, text, static_cast<int>(text.size()));
}
