// The desktop's keyboard: menus from the keys, the button focus with Tab, and keys for windows.
#include <cctype>
#include <memory>

#include "framework/Button.h"
#include "framework/Desktop.h"
#include "framework/Dialog.h"
#include "framework/MessageTable.h"

namespace {

// The first letter a user sees on an item or title (menus pad some texts with spaces).
char FirstLetter(const std::string& text) {
  // Lower case, to compare directly with KeyDown::ch. A text that is empty or all spaces gives 0.
  for (char c : text)
    if (c != ' ') return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return 0;
}

// The next enabled item from `from` going by `step` (1 or -1), wrapping round; -1 when none.
int NextEnabled(const std::vector<TMenuItem>& items, int from, int step) {
  const int n = static_cast<int>(items.size());
  for (int k = 1; k <= n; ++k) {
    // The second + n is needed because % keeps the sign: from 0 going by -1 with n = 4, -1 % 4 is
    // -1, which becomes 3. At k = n the search is back at a valid starting item, so a lone enabled
    // item is found again.
    const int i = ((from + step * k) % n + n) % n;
    if (!items[static_cast<std::size_t>(i)].grayed) return i;
  }
  return -1;
}

// Shift is let through, so Shift+F10 acts as F10.
bool Plain(const KeyDown& key) {
  return (key.mods & (KeyCtrl | KeyAlt)) == 0;
}

}  // namespace

void Desktop::ResetKeyboardState() {
  HideTooltip();
  focusWindow_ = nullptr;
  focusIndex_ = -1;
  focusShown_ = false;
  // Lets the button up without sending its command. The button is used here, so this must run
  // while it still exists.
  if (spaceHeld_ != nullptr) spaceHeld_->SetPressed(false);
  spaceHeld_ = nullptr;
  altAlone_ = false;
}

TButton* Desktop::FocusButton() const {
  // The focus is kept as a window and an index, and checked on each call: a pair left from another
  // window, or an index past the present buttons, counts as no focus. focusWindow_ is only
  // compared, not followed.
  const TWindow* w = Focus();
  if (w == nullptr || w != focusWindow_ || focusIndex_ < 0 ||
      focusIndex_ >= static_cast<int>(w->Buttons().size()))
    return nullptr;
  return w->Buttons()[static_cast<std::size_t>(focusIndex_)].get();
}

bool Desktop::CopyText(const std::string& text) {
  // The text is kept even when there is no event source or its clipboard refuses it; the result
  // tells only of the system clipboard.
  copied_ = text;
  return source_ != nullptr && source_->SetClipboardText(text);
}

void Desktop::PushButton(TButton* button) {
  if (button == nullptr || !button->Enabled() || !button->Parent()->IsWindow()) return;
  Busy busy(*this);
  Pressing pressing(*this, button);
  button->Parent()->Dispatch({MessageKind::Button, button->Id(), {}});
}

// Tab order is creation order; disabled buttons and buttons hidden under another are passed by.
void Desktop::MoveFocus(TWindow* w, int step) {
  const auto& buttons = w->Buttons();
  const int n = static_cast<int>(buttons.size());
  // For a window that did not have the focus, the start lies just outside the list: with three
  // buttons, Tab starts at -1 and tries 0 first, Shift+Tab starts at 3 and tries 2.
  int from = focusWindow_ == w ? focusIndex_ : (step > 0 ? -1 : n);
  focusWindow_ = w;
  focusShown_ = true;
  for (int k = 1; k <= n; ++k) {
    const int i = ((from + step * k) % n + n) % n;
    TButton* b = buttons[static_cast<std::size_t>(i)].get();
    const Rect r = b->Bounds();
    if (b->Enabled() && ButtonAt(w, {r.left + r.Width() / 2, r.top + r.Height() / 2}) == b) {
      focusIndex_ = i;
      return;
    }
  }
  // No button qualifies, so FocusButton gives nullptr until the focus moves again.
  focusIndex_ = -1;
}

void Desktop::OnKey(const KeyDown& key) {
  HideTooltip();
  // A window in the middle of typing sees the key before the focus and the menus do.
  if (popups_.empty() && !keyBar_ && spaceHeld_ == nullptr && Dialog() == nullptr)
    if (TWindow* top = TopWindow(); top != nullptr && top->TypingKey(key)) {
      altAlone_ = false;
      return;
    }
  if (key.key == Key::Alt) {
    altAlone_ = true;
    return;
  }
  altAlone_ = false;
  if (!popups_.empty() || keyBar_) {
    MenuKey(key);
    return;
  }
  if (spaceHeld_ != nullptr) return;  // Space is still down on a button
  TWindow* focus = Focus();
  if (focus == nullptr) return;
  const bool markShown = FocusMarkShown();
  if (key.key == Key::Tab && (key.mods & (KeyCtrl | KeyAlt)) == 0) {
    MoveFocus(focus, (key.mods & KeyShift) != 0 ? -1 : 1);
    return;
  }
  if (key.key == Key::Space && markShown && Plain(key)) {
    spaceHeld_ = FocusButton();
    spaceHeld_->SetPressed(true);
    return;
  }
  if (key.key == Key::F1 && key.mods == KeyShift && !keyTable_.empty()) {
    auto table = std::make_unique<TDialog>(focus, keyTable_);
    if (Dialog() == nullptr || Dialog()->Title() != table->Title()) ExecDialog(std::move(table));
    return;
  }
  if (TDialog* dialog = Dialog()) {
    if (key.key == Key::Enter || key.key == Key::Escape)
      dialog->Dispatch({MessageKind::Button, IDOK, {}});
    return;
  }
  TWindow* top = TopWindow();
  if (key.key == Key::Enter && markShown) return PushButton(FocusButton());
  if (key.key == Key::Space && (key.mods & KeyAlt) != 0) {
    if ((top->Attr.Style & WS_SYSMENU) != 0) {
      OpenSystemMenu(top);
      popups_[0].hot = NextEnabled(*popups_[0].items, -1, 1);
    }
    return;
  }
  if (key.key == Key::F10 && Plain(key)) return SelectBarItem(top, 0);
  if (key.key == Key::Char && (key.mods & KeyAlt) != 0) {
    OpenTitleByLetter(top, key.ch, 0);
    return;
  }
  // A window that takes no keys itself still gets its help from F1.
  if (!top->Dispatch({MessageKind::Key, 0, {}, key}) && key.key == Key::F1 && Plain(key))
    ChooseHelp(top);
}

void Desktop::OnKeyUp(Key key) {
  if (key == Key::Space && spaceHeld_ != nullptr) {
    TButton* button = spaceHeld_;
    // Cleared before the command is sent, so a handler that opens or closes windows finds no
    // button held. PushButton tests Enabled again, so a button disabled while Space was down sends
    // nothing.
    spaceHeld_ = nullptr;
    button->SetPressed(false);
    return PushButton(button);
  }
  if (key != Key::Alt || !altAlone_) return;
  altAlone_ = false;
  // Alt pressed and let go alone: the menu bar's first title, or out of the menu again.
  if (!popups_.empty() || keyBar_) return CloseMenus();
  if (Dialog() == nullptr && TopWindow() != nullptr) SelectBarItem(TopWindow(), 0);
}

void Desktop::OnWheel(const MouseWheel& wheel) {
  HideTooltip();
  if (!popups_.empty() || keyBar_ || Dialog() != nullptr || capture_ != nullptr) return;
  TWindow* top = TopWindow();
  if (top == nullptr) return;
  const Point client{wheel.at.x - top->ClientOrigin().x, wheel.at.y - top->ClientOrigin().y};
  if (top->ClientBounds().Contains(client))
    top->Dispatch({MessageKind::Wheel, wheel.steps, client});
}

// ---------------------------------------------------------------- menus from the keys

void Desktop::SelectBarItem(TWindow* owner, int index) {
  // Comes first so that the fields set below are not undone. Callers may pass barIndex_ and
  // menuOwner_ themselves, since both arguments are copies.
  CloseMenus();
  if (owner == nullptr || !owner->HasMenuBar() || owner->Attr.Menu == nullptr) return;
  const int n = static_cast<int>(owner->Attr.Menu->items.size());
  if (n == 0) return;
  menuOwner_ = owner;
  systemMenu_ = false;
  // Wraps both ways: with five titles, -1 gives 4 and 5 gives 0.
  barIndex_ = (index % n + n) % n;
  keyBar_ = true;
}

// Opens a bar title's popup with its first enabled item highlighted, as the keys open it.
void Desktop::OpenBarItemFromKeys(TWindow* owner, int index) {
  // The menu must exist and have at least one title, as the index is taken modulo their number.
  const int n = static_cast<int>(owner->Attr.Menu->items.size());
  index = (index % n + n) % n;
  if (owner->Attr.Menu->items[static_cast<std::size_t>(index)].grayed) {
    SelectBarItem(owner, index);  // a grayed title opens nothing, but the selection moves on
    return;
  }
  OpenBarItem(owner, index);
  if (!popups_.empty()) popups_[0].hot = NextEnabled(*popups_[0].items, -1, 1);
}

void Desktop::MoveHot(std::size_t level, int step) {
  PopupView& popup = popups_[level];
  // With nothing highlighted, Up starts from 0, so that four items give 3, the last; starting from
  // -1 would give 2. Down does start from -1 and gives 0.
  const int next = NextEnabled(*popup.items, popup.hot < 0 && step < 0 ? 0 : popup.hot, step);
  if (next < 0) return;
  popup.hot = next;
  // Deeper popups belong to the item just left.
  ClosePopupsFrom(level + 1);
}

void Desktop::OpenCascadeFromKeys(std::size_t level) {
  // Copied, and popups_ indexed afresh below, because HoverItem may change the list of popups. A
  // cascade that already has a highlight keeps it.
  const int hot = popups_[level].hot;
  HoverItem(level, hot);
  if (popups_.size() > level + 1 && popups_[level + 1].hot < 0)
    popups_[level + 1].hot = NextEnabled(*popups_[level + 1].items, -1, 1);
}

// The first title from `start` on (wrapping round) that begins with the letter: titles that share
// it are reached in turn, Go Back, then Go Forward, then Go Back again.
bool Desktop::OpenTitleByLetter(TWindow* owner, char letter, int start) {
  if (owner == nullptr || !owner->HasMenuBar() || owner->Attr.Menu == nullptr) return false;
  const auto& items = owner->Attr.Menu->items;
  const int n = static_cast<int>(items.size());
  for (int k = 0; k < n; ++k) {
    const int i = ((start + k) % n + n) % n;
    if (FirstLetter(items[static_cast<std::size_t>(i)].text) == letter) {
      OpenBarItemFromKeys(owner, i);
      return true;
    }
  }
  return false;
}

// F1: the first item of the window's Help menu, as if chosen there.
bool Desktop::ChooseHelp(TWindow* window) {
  if (window->Attr.Menu == nullptr) return false;
  for (const TMenuItem& title : window->Attr.Menu->items) {
    if (title.text != "Help" || title.grayed) continue;
    for (const TMenuItem& item : title.items)
      if (!item.grayed && !item.IsPopup()) {
        // Returns straight after the command, so the menu being looped over is not read again once
        // a handler has run.
        SendCommand(window, item.id);
        return true;
      }
  }
  return false;
}

bool Desktop::MenuKey(const KeyDown& key) {
  TWindow* owner = menuOwner_;
  if (owner == nullptr) return false;
  if (keyBar_)
    BarTitleKey(owner, key);
  else
    PopupKey(owner, key);
  return true;
}

// A title of the bar selected, nothing open.
void Desktop::BarTitleKey(TWindow* owner, const KeyDown& key) {
  switch (key.key) {
    case Key::Left: SelectBarItem(owner, barIndex_ - 1); break;
    case Key::Right: SelectBarItem(owner, barIndex_ + 1); break;
    case Key::Down:
    case Key::Enter: OpenBarItemFromKeys(owner, barIndex_); break;
    case Key::Escape:
    case Key::F10: CloseMenus(); break;
    case Key::Char: OpenTitleByLetter(owner, key.ch, barIndex_); break;
    default: break;
  }
}

// A popup open: the keys act on the innermost one.
void Desktop::PopupKey(TWindow* owner, const KeyDown& key) {
  const std::size_t level = popups_.size() - 1;
  PopupView& popup = popups_[level];
  const std::vector<TMenuItem>& items = *popup.items;
  const TMenuItem* hot = popup.hot >= 0 ? &items[static_cast<std::size_t>(popup.hot)] : nullptr;
  const bool bar = !systemMenu_ && owner->Attr.Menu != nullptr;
  switch (key.key) {
    case Key::Up: MoveHot(level, -1); break;
    case Key::Down: MoveHot(level, 1); break;
    case Key::Right:
      if (hot != nullptr && hot->IsPopup() && !hot->grayed)
        OpenCascadeFromKeys(level);
      else if (bar)
        OpenBarItemFromKeys(owner, barIndex_ + 1);
      break;
    case Key::Left:
      if (level > 0)
        ClosePopupsFrom(level);
      else if (bar)
        OpenBarItemFromKeys(owner, barIndex_ - 1);
      break;
    case Key::Enter:
      if (hot == nullptr || hot->grayed) break;
      if (hot->IsPopup())
        OpenCascadeFromKeys(level);
      else
        ChooseItem(level, popup.hot);
      break;
    case Key::Escape:
      if (level > 0)
        ClosePopupsFrom(level);
      else if (bar)
        SelectBarItem(owner, barIndex_);  // back to the title
      else
        CloseMenus();
      break;
    case Key::F10: CloseMenus(); break;
    case Key::Char: PopupLetter(owner, level, key); break;
    default: break;
  }
}

// A letter in a popup: one item with it is chosen (a submenu opened); several are visited in
// turn; none moves on to the next title with it. Alt+letter goes to the bar's titles at once.
void Desktop::PopupLetter(TWindow* owner, std::size_t level, const KeyDown& key) {
  const bool bar = !systemMenu_ && owner->Attr.Menu != nullptr;
  if ((key.mods & KeyAlt) != 0) {
    if (bar) OpenTitleByLetter(owner, key.ch, barIndex_ + 1);
    return;
  }
  if ((key.mods & KeyCtrl) != 0) return;  // Ctrl+C is no letter of an item
  PopupView& popup = popups_[level];
  const std::vector<TMenuItem>& items = *popup.items;
  const int n = static_cast<int>(items.size());
  int next = -1, matches = 0;
  for (int k = 1; k <= n; ++k) {
    const int i = (popup.hot + k + n) % n;
    const TMenuItem& item = items[static_cast<std::size_t>(i)];
    if (item.grayed || FirstLetter(item.text) != key.ch) continue;
    if (matches++ == 0) next = i;
  }
  if (matches == 0) {
    if (level == 0 && bar) OpenTitleByLetter(owner, key.ch, barIndex_ + 1);
    return;
  }
  popup.hot = next;
  ClosePopupsFrom(level + 1);
  if (matches == 1) {
    if (items[static_cast<std::size_t>(next)].IsPopup())
      OpenCascadeFromKeys(level);
    else
      ChooseItem(level, next);
  }
}
