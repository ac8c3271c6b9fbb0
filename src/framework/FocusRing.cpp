// The keyboard focus among a window's buttons, its Tab order, Space on it, and the focus kept by
// a covered window.
#include "framework/FocusRing.h"

#include <algorithm>

#include "framework/Button.h"
#include "framework/Window.h"

namespace {

// The focus is kept as a window pointer plus an index into that window's Buttons(), and Button()
// resolves the pair afresh on each query, so another window or an index past the end gives
// nullptr. Move and Clicked set the pair, Cover stores one for the covered window in kept_, and
// Uncover copies it back. The button held by Space is tracked apart from the pair, from HoldSpace
// until ReleaseSpace or Reset.
int IndexOfButton(const TWindow* window, const TButton* button) {
  if (window == nullptr || button == nullptr) return -1;
  const auto& buttons = window->Buttons();
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].get() == button) return static_cast<int>(i);
  return -1;
}

}  // namespace

TButton* FocusRing::Button(const TWindow* focus) const {
  if (focus == nullptr || focus != window_ || index_ < 0 ||
      index_ >= static_cast<int>(focus->Buttons().size()))
    return nullptr;
  return focus->Buttons()[static_cast<std::size_t>(index_)].get();
}

void FocusRing::Move(const TWindow* w, int step) {
  const auto& buttons = w->Buttons();
  const int n = static_cast<int>(buttons.size());
  // A window new to the ring starts just outside its list: with 3 buttons, Tab counts from -1 and
  // tries 0 first, Shift+Tab counts from 3 and tries 2.
  const int from = window_ == w ? index_ : (step > 0 ? -1 : n);
  window_ = w;
  shown_ = true;
  for (int k = 1; k <= n; ++k) {
    // The second modulo lifts negative sums: from 0 with step -1 and n 3, -1 becomes 2.
    const int i = ((from + step * k) % n + n) % n;
    const TButton* b = buttons[static_cast<std::size_t>(i)].get();
    const Rect r = b->Bounds();
    // Only the centre point is tested, so a button partly covered elsewhere can still take the
    // focus.
    if (b->Enabled() && w->ButtonAt({r.left + r.Width() / 2, r.top + r.Height() / 2}) == b) {
      index_ = i;
      return;
    }
  }
  index_ = -1;
}

void FocusRing::Clicked(const TButton* button) {
  window_ = button->Parent();
  index_ = IndexOfButton(window_, button);
}

void FocusRing::Reset() {
  window_ = nullptr;
  index_ = -1;
  shown_ = false;
  if (spaceHeld_ != nullptr) spaceHeld_->SetPressed(false);
  spaceHeld_ = nullptr;
}

void FocusRing::HoldSpace(const TWindow* focus) {
  spaceHeld_ = Button(focus);
  if (spaceHeld_ != nullptr) spaceHeld_->SetPressed(true);
}

TButton* FocusRing::ReleaseSpace() {
  TButton* button = spaceHeld_;
  spaceHeld_ = nullptr;
  if (button != nullptr) button->SetPressed(false);
  return button;
}

// ---------------------------------------------------------------- windows over windows

void FocusRing::Cover(const TWindow* covered) {
  const TButton* opener = pressing_ != nullptr && pressing_->Parent() == covered ? pressing_
                          : window_ == covered                                   ? Button(covered)
                                                                                 : nullptr;
  const int index = IndexOfButton(covered, opener);
  const Kept kept{covered, index, index >= 0 && MarkShown(covered)};
  // Dropping an older entry first keeps at most one per window, so the search in Uncover cannot
  // find a stale one.
  Forget(covered);
  kept_.push_back(kept);
}

void FocusRing::Uncover(const TWindow* focus) {
  const auto it = std::find_if(kept_.begin(), kept_.end(),
                               [focus](const Kept& k) { return k.window == focus; });
  if (focus == nullptr || it == kept_.end() || it->index < 0) return;
  window_ = focus;
  index_ = it->index;
  shown_ = it->shown;
}

void FocusRing::Forget(const TWindow* closed) {
  std::erase_if(kept_, [closed](const Kept& k) { return k.window == closed; });
}
