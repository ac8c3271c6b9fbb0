// Push buttons: geometry and the raised / pressed look.
#include "framework/Button.h"

#include <algorithm>

#include "canvas/Font.h"

TButton::TButton(TWindow* parent, int id, std::string caption, int x, int y, int w, int h,
                 bool isDefault)
    : parent_(parent),
      id_(id),
      caption_(std::move(caption)),
      bounds_{x, y, x + w, y + h},
      isDefault_(isDefault) {}

namespace {

void HLine(Canvas& dc, int x1, int x2, int y, Colour c) {
  dc.FillRect({x1, y, x2 + 1, y + 1}, c);
}
void VLine(Canvas& dc, int x, int y1, int y2, Colour c) {
  dc.FillRect({x, y1, x + 1, y2 + 1}, c);
}

}  // namespace

void TButton::Draw(Canvas& dc) const {
  const int l = bounds_.left, t = bounds_.top, r = bounds_.right - 1, b = bounds_.bottom - 1;
  if (r - l < 4 || b - t < 4) return;

  // Face first, then the outline with its corners left out, so the client shows through them.
  dc.FillRect({l + 1, t + 1, r, b}, LightGrey);
  HLine(dc, l + 1, r - 1, t, Black);
  HLine(dc, l + 1, r - 1, b, Black);
  VLine(dc, l, t + 1, b - 1, Black);
  VLine(dc, r, t + 1, b - 1, Black);
  int il = l + 1, it = t + 1, ir = r - 1, ib = b - 1;  // inside the outline
  if (isDefault_) {  // the default button carries a second, square outline
    HLine(dc, il, ir, it, Black);
    HLine(dc, il, ir, ib, Black);
    VLine(dc, il, it, ib, Black);
    VLine(dc, ir, it, ib, Black);
    ++il, ++it, --ir, --ib;
  }

  int shift = 0;
  if (pressed_) {
    // Pushed in: a grey shadow along the top and left, the caption moved down and right.
    HLine(dc, il, ir, it, Grey);
    VLine(dc, il, it, ib, Grey);
    shift = 1;
  } else {
    // Raised: white light from the top left, a two-pixel grey shade at the bottom right.
    HLine(dc, il, ir - 1, it, White);
    VLine(dc, il, it, ib - 1, White);
    HLine(dc, il, ir, ib, Grey);
    HLine(dc, il + 1, ir, ib - 1, Grey);
    VLine(dc, ir, it, ib, Grey);
    VLine(dc, ir - 1, it + 1, ib, Grey);
  }

  // Caption, centred, clipped to the face inside the bevel.
  const Rect face{il + 2, it + 2, ir - 1, ib - 1};
  Canvas text(dc.target, Intersect(dc.clip, face), dc.origin);
  SetTextColor(text, enabled_ ? Black : Grey);
  SetBkColor(text, LightGrey);
  const int count = static_cast<int>(caption_.size());
  const int tx = l + (bounds_.Width() - TextWidth(caption_)) / 2 + shift;
  const int ty = t + (bounds_.Height() - FontCellHeight) / 2 + shift;
  TextOut(text, tx, ty, caption_, count);
}

void TButton::DrawFocus(Canvas& dc) const {
  // Every other pixel, starting at the top-left corner, as the dotted pen of the era drew it.
  const Rect r{bounds_.left + 4, bounds_.top + 4, bounds_.right - 4, bounds_.bottom - 4};
  if (r.Width() < 2 || r.Height() < 2) return;
  const int shift = pressed_ ? 1 : 0;
  const auto dot = [&](int x, int y) {
    if (((x - r.left) + (y - r.top)) % 2 == 0)
      dc.FillRect({x + shift, y + shift, x + shift + 1, y + shift + 1}, Black);
  };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    dot(x, r.bottom - 1);
  }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    dot(r.right - 1, y);
  }
}
