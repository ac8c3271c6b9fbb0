// The tooltip of the mouse at rest: the wait, then the window's text placed off its element.
#include "framework/HoverTip.h"

#include "framework/Tooltip.h"
#include "framework/Window.h"

namespace {

Point ToClient(const TWindow* w, Point frame) {
  return {frame.x - w->ClientOrigin().x, frame.y - w->ClientOrigin().y};
}

}  // namespace

std::optional<int> HoverTip::TimerDelay() const {
  if (!rest_) return std::nullopt;
  return DelayMs;
}

void HoverTip::Hide() {
  rest_.reset();
  text_.clear();
  place_ = {};
}

void HoverTip::MovedTo(const TWindow* window, Point at) {
  Hide();
  if (window != nullptr && window->ClientBounds().Contains(ToClient(window, at))) rest_ = at;
}

void HoverTip::TimeUp(const TWindow* window) {
  if (!rest_) return;
  const Point at = *rest_;
  rest_.reset();  // asked once per rest: the loop blocks again
  if (window == nullptr) return;
  const Point client = ToClient(window, at);
  text_ = window->TooltipAt(client);
  if (text_.empty()) return;
  Rect element = window->TooltipElementAt(client);
  if (!element.Empty()) {
    const Point o = window->ClientOrigin();
    element = {element.left + o.x, element.top + o.y, element.right + o.x, element.bottom + o.y};
  }
  place_ = TooltipRectAt(text_, at, element);
}

void HoverTip::Draw(Surface& frame) const {
  if (!text_.empty()) DrawTooltip(frame, text_, place_);
}
